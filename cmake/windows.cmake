# The Windows console edition (`make windows`), cross-built with mingw-w64:
# the game library with the Windows device in place of curses, one static
# blackjack.exe, and the tests that run under wine. Included from the top
# CMakeLists.txt when building for Windows.

list(FILTER GAME_SOURCES EXCLUDE REGEX "/terminals/(curses|web)/")

# The same bytes from every build: no time stamp in the headers, no build
# folder's path in the program, no symbols.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
add_link_options(-Wl,--no-insert-timestamp -s)

add_library(blackjack_game STATIC ${GAME_SOURCES})
target_include_directories(blackjack_game PUBLIC ${CMAKE_SOURCE_DIR}/src)
add_library(blackjack_command_line STATIC ${CMAKE_SOURCE_DIR}/src/command_line.cpp)
target_link_libraries(blackjack_command_line PUBLIC blackjack_game)

add_executable(blackjack ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_compile_definitions(blackjack PRIVATE BLACKJACK_VERSION="${PROJECT_VERSION}")
target_link_libraries(blackjack PRIVATE blackjack_command_line)

# A tool of the test under wine: mouse records written into the game's
# console, which wine's console on a Unix terminal never sends.
add_executable(inject_records EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/windows/inject_records.cpp)
# Another: the game crashed on purpose in a copy of it, and the console
# checked afterwards.
add_executable(crash_restore EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/windows/crash_restore.cpp)
target_link_libraries(crash_restore PRIVATE blackjack_game)

# The tests of what the Windows device decodes and draws with, and of the
# console services under it: those that need neither curses nor a Unix.
find_package(GTest)
find_package(Threads)
if(GTest_FOUND AND Threads_FOUND)
  file(GLOB TEST_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/terminals/windows/*_test.cpp
    ${CMAKE_SOURCE_DIR}/src/terminals/ansi_screen_test.cpp
    ${CMAKE_SOURCE_DIR}/src/terminals/pointer_test.cpp
    ${CMAKE_SOURCE_DIR}/src/terminals/size_message_test.cpp
    ${CMAKE_SOURCE_DIR}/src/console/*_test.cpp)
  # The glyphs' widths are checked against the C library's wcwidth, which
  # Windows lacks.
  list(FILTER TEST_SOURCES EXCLUDE REGEX "/cp437_test\\.cpp$")
  add_executable(blackjack_tests ${TEST_SOURCES})
  target_include_directories(blackjack_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(blackjack_tests PRIVATE blackjack_game GTest::gtest GTest::gtest_main Threads::Threads)
else()
  message(STATUS "GoogleTest for Windows not found: the unit tests are not built")
endif()
