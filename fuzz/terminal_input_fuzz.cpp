// Whatever a terminal sends (keys, mouse reports, line noise), the game's
// reading code gets through it: ncurses and our decoding end on every input,
// give only key texts the game knows, and keep the pointer on the table.

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "terminals/curses/curses_terminal.h"
#include "terminals/key_decoder.h"
#include "console/screen.h"

namespace {

// xterm reports the mouse in SGR form; tmux and screen in the X10 form.
const char* const kTerms[] = {"xterm-256color", "tmux-256color", "screen"};

[[noreturn]] void Fail(const char* term, const char* what) {
  std::fprintf(stderr, "TERM=%s: %s\n", term, what);
  std::abort();
}

// One character, or character 0 and a scan code for an extended key.
bool IsKeyText(const std::string& key) {
  return key.size() == 1 || (key.size() == 2 && key[0] == '\0' && key[1] != '\0');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The player's locale, so that multibyte characters are decoded too.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const char* term : kTerms) {
    const console::DecodedInput in = console::DecodeTerminalInput(term, bytes);
    if (!in.opened) Fail(term, "the terminal type did not open");
    if (in.bytesRead != size) Fail(term, "not every byte reached the decoder");
    // Every key text stands for at least one byte the terminal sent.
    if (in.keys.size() > size) Fail(term, "more keys than bytes");
    for (const std::string& key : in.keys)
      if (!IsKeyText(key)) Fail(term, "a key text the game does not know");
    // A game polling afterwards is done after one poll per report at most,
    // and never sees the pointer off the table.
    if (in.polls.empty() || in.polls.size() > size + 1) Fail(term, "the polls never settle");
    for (const console::MouseReport& m : in.polls)
      if (m.row < 1 || m.row > console::kRows || m.col < 1 || m.col > console::kCols)
        Fail(term, "the pointer left the table");
  }
  // The same bytes with the reader giving up between two reads, as over a
  // slow link: the tail of what was given up must not break the decoding.
  if (size > 1) {
    const std::size_t cut = 1 + data[0] % (size - 1);
    console::InputDecoder decoder(true);
    decoder.SetLineSignalCharacters("\x03\x1c\x1a");
    decoder.SetMouseReporting(true);
    decoder.Feed(bytes.substr(0, cut));
    decoder.Flush();
    decoder.Feed(bytes.substr(cut));
    decoder.Flush();
    if (decoder.keys.size() + decoder.lineSignals.size() > size) Fail("split", "more keys than bytes");
    for (const std::string& key : decoder.keys)
      if (!IsKeyText(key)) Fail("split", "a key text the game does not know");
  }
  return 0;
}
