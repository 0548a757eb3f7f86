# Cross-building for s390x, the big-endian machine that Debian builds every
# package on, with Debian's cross compiler; what is built runs under
# qemu-user. BLACKJACK_S390X_ROOT holds what is built or unpacked for s390x
# (ncurses, GoogleTest, the C.UTF-8 locale). Programs are linked static, so
# that qemu needs no s390x C library to load them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)

# Carried into the checks that CMake compiles on its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BLACKJACK_S390X_ROOT)
if(BLACKJACK_S390X_ROOT)
  set(CMAKE_FIND_ROOT_PATH ${BLACKJACK_S390X_ROOT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# The programs find their locales in ROOT, in s390x's byte order.
find_program(BLACKJACK_QEMU_S390X NAMES qemu-s390x-static qemu-s390x REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BLACKJACK_QEMU_S390X} -E LOCPATH=${BLACKJACK_S390X_ROOT}/usr/lib/locale)
