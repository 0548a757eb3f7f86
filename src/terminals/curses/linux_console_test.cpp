/*
 * Runs LinuxConsole over a table of terminal types, some accepted and some refused.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "terminals/curses/curses_terminal.h"

namespace console {
namespace {

TEST(LinuxConsole, KnownByItsTerminalTypes) {
  // After "linux" a dash or digit passes, a letter does not: "linux2.6" but not "linuxterm".
  const struct {
    std::string_view term;
    bool console;
  } cases[] = {
      {"linux", true},          {"linux-16color", true}, {"linux-m", true},  {"linux2.6", true},
      {"linux3.0", true},       {"xterm", false},        {"tmux-256color", false}, {"screen.linux", false},
      {"linuxterm", false},     {"lin", false},          {"", false},       {"Linux", false},
  };
  // A mismatch prints its type and the remaining rows still run.
  for (const auto& c : cases) EXPECT_EQ(LinuxConsole(c.term), c.console) << c.term;
}

}  // namespace
}  // namespace console
