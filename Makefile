BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CMake's makefiles run make within make: their progress is enough, without a
# line for every folder they enter and leave.
MAKEFLAGS += --no-print-directory

.PHONY: all configure play test clean deps fuzz bench

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# Configured every time: a build first configured for playing alone finds the
# test libraries once they are installed.
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

configure: deps
	@$(CONFIGURE)

# make test asks for the browser edition's packages with the others, so that
# a missing one is named in the same line.
deps:
	@bash scripts/install-deps.sh $(DEPS_FLAGS)

# Only the game: no test binary, no test libraries. Ctrl-C ends the game
# alone (it runs as a job of its own), and the exit status of a signal is
# no error of make's. ARGS= passes options: make play ARGS=--ascii
play:
	@bash scripts/install-deps.sh --play
	@$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target blackjack
	@bash -mc '$(BUILD)/blackjack $(ARGS); exit $$?' || [ $$? -gt 128 ]

# The browser tests are among them: their tools are installed first.
test: DEPS_FLAGS = --with-web
test: all
	@bash scripts/install-web-deps.sh
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Benchmarks, not tests: CPU while waiting, key latency, bytes per deal,
# start-up time, peak memory and deals per second (bench/RESULTS.md).
bench: all
	cmake --build $(BUILD) -j $(JOBS) --target bench_tools
	bash bench/run.sh $(BUILD)

# The terminal input fuzzer, built with clang in its own directory. New inputs
# it finds go to $(FUZZ_BUILD)/corpus; fuzz/corpus holds the seeds.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang++ and libFuzzer: apt-get install clang libclang-rt-dev" >&2; exit 1; }
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DBLACKJACK_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target terminal_input_fuzz
	mkdir -p $(FUZZ_BUILD)/corpus
	./$(FUZZ_BUILD)/terminal_input_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 -artifact_prefix=$(FUZZ_BUILD)/ \
	  $(FUZZ_BUILD)/corpus fuzz/corpus

# Every build folder the targets make; the Debian that deb-test caches stays.
clean:
	rm -rf $(BUILD) $(DEB_BUILD) $(DIST_BUILD) $(WEB_BUILD) $(FUZZ_BUILD) $(BIG_ENDIAN_BUILD) $(WINDOWS_BUILD) build-asan

# The long random play: millions of random keys and clicks through whole
# games in the virtual terminal, checked after every input. SOAK_SEED picks
# the first seed (each 100000 inputs take the next one).
SOAK_INPUTS ?= 5000000
.PHONY: soak
soak: all
	BLACKJACK_SOAK_INPUTS=$(SOAK_INPUTS) $(if $(SOAK_SEED),BLACKJACK_SOAK_SEED=$(SOAK_SEED)) \
	  ./$(BUILD)/blackjack_tests --gtest_filter='RandomPlaySoak.*'

# The browser edition: the page, its script, the wasm and the font subset in
# $(WEB_BUILD)/site, built with Emscripten (`make web-serve` serves it).
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
.PHONY: web web-serve
web:
	@bash scripts/install-web-deps.sh
	@test -f $(WEB_BUILD)/CMakeCache.txt || NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB_BUILD) \
	  -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_CROSSCOMPILING_EMULATOR=
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# Served with the headers a production server sends (web/serve.py).
web-serve: web
	@python3 web/serve.py $(WEB_BUILD)/site $(WEB_PORT)

# The Debian package, built as Debian builds it, in $(DEB_BUILD) with lintian's
# verdict; `make deb-test` installs it into a throwaway Debian and plays it,
# then builds it again from its source package in a private folder and,
# cross for arm64, in another throwaway Debian; reads debian/watch with uscan
# against a releases page served here; and opens the menu entry with
# gtk-launch in Xvfb (its screenshot stays in $(DEB_BUILD)).
DEB_BUILD ?= build-deb
.PHONY: deb deb-test
deb:
	JOBS=$(JOBS) bash scripts/build-deb.sh $(DEB_BUILD)

deb-test: deb
	bash tests/package/deb_test.sh $(DEB_BUILD)
	bash tests/package/private_build_test.sh $(DEB_BUILD)
	bash tests/package/cross_build_test.sh $(DEB_BUILD)
	bash tests/package/watch_test.sh
	bash tests/package/desktop_test.sh $(DEB_BUILD)

# The quick start in a throwaway minimal Debian: the README's line for make
# and git, `make test` as nobody naming every missing package at once, then
# the build and every test but the browser's with what install-deps.sh installs.
.PHONY: bare-test
bare-test:
	bash tests/package/bare_test.sh

# The release tarball blackjack-VERSION.tar.gz and its SHA256SUMS, in $(DIST_BUILD).
DIST_BUILD ?= build-dist
.PHONY: dist
dist:
	@bash scripts/dist.sh $(DIST_BUILD)

# The unit tests cross-built for big-endian s390x and run under qemu-user,
# in $(BIG_ENDIAN_BUILD); the last line is ctest's summary.
BIG_ENDIAN_BUILD ?= build-s390x
.PHONY: big-endian-test
big-endian-test:
	bash tests/cross/big_endian_test.sh $(BIG_ENDIAN_BUILD)

# The Windows console edition, cross-built with mingw-w64 in $(WINDOWS_BUILD):
# `make windows` writes blackjack.exe (static, nothing beside it, the same
# bytes every build), `make windows-dist` the zip for players and its line in
# SHA256SUMS, `make windows-test` the unit tests and a deal under wine.
WINDOWS_BUILD ?= build-windows
WINDOWS_CMAKE = cmake -S . -B $(WINDOWS_BUILD)/game -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
  -DBLACKJACK_WINDOWS_ROOT=$(abspath $(WINDOWS_BUILD))/root -DCMAKE_BUILD_TYPE=Release >/dev/null
.PHONY: windows windows-dist windows-test
windows:
	@bash scripts/install-windows-deps.sh
	@$(WINDOWS_CMAKE)
	cmake --build $(WINDOWS_BUILD)/game -j $(JOBS) --target blackjack

windows-dist: windows
	python3 scripts/windows-dist.py $(WINDOWS_BUILD)/game/blackjack.exe $(WINDOWS_BUILD)

windows-test:
	bash tests/windows/windows_test.sh $(WINDOWS_BUILD)
