// The request that grows a small window to the table's size, and the
// multiplexers whose panes are theirs to size.

#include "terminals/curses/window_size.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace console {
namespace {

// Each dimension is raised on its own and never lowered: 24 by 132 asks for 25 rows but keeps its
// 132 columns, and 30 by 79 keeps its 30 rows. At 25 by 80 or more the request is empty, which
// AskToGrow takes as nothing to ask.
TEST(GrowRequest, AWindowSmallerThanTheTableIsAskedForWhatItLacks) {
  const struct {
    int rows, cols;
    const char* request;
  } cases[] = {
      {24, 80, "\033[8;25;80t"},  {20, 60, "\033[8;25;80t"}, {24, 132, "\033[8;25;132t"},
      {30, 79, "\033[8;30;80t"},  {1, 1, "\033[8;25;80t"},   {25, 80, ""},
      {40, 120, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GrowRequest(c.rows, c.cols), c.request) << c.cols << "x" << c.rows;
}

// A null pointer is an unset variable, as getenv gives it, and an empty value counts the same. One
// sign is enough: TMUX set decides even under an xterm type, and a type needs only to begin with
// "screen" or "tmux".
TEST(InsideMultiplexer, TmuxAndScreenByTheirVariablesOrTerminalType) {
  const struct {
    const char *tmux, *sty, *term;
    bool inside;
  } cases[] = {
      {"/tmp/tmux-1000/default,42,0", nullptr, "xterm-256color", true},
      {nullptr, "1234.pts-0.host", "xterm", true},
      {nullptr, nullptr, "screen", true},
      {nullptr, nullptr, "screen.xterm-256color", true},
      {nullptr, nullptr, "tmux-256color", true},
      {"", "", "xterm-256color", false},
      {nullptr, nullptr, "xterm-256color", false},
      {nullptr, nullptr, "rxvt-unicode-256color", false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InsideMultiplexer(c.tmux, c.sty, c.term), c.inside) << (c.term ? c.term : "(no TERM)");
}

TEST(SaysItGrewAndDidNot, KonsoleItselfNotATerminalStartedFromIt) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes, where a plain C string would end at the first. The search
  // wants a zero on both sides of an entry, so the last one needs its own too.
  const auto own = "KONSOLE_VERSION=221203\0KONSOLE_DBUS_SERVICE=:1.50\0KONSOLE_DBUS_SESSION=/Sessions/1\0"s;
  const struct {
    const char* name;
    // Whether the test's own process has the three variables, which the function reads through
    // getenv.
    bool konsoleVariables;
    std::string terminalEnvironment;
    bool konsole;
  } cases[] = {
      {"no Konsole anywhere", false, "", false},
      {"Konsole's own session", true, "HOME=/home/ann\0DISPLAY=:0\0"s, true},
      {"a terminal whose environment cannot be read", true, "", true},
      {"an xterm started from a Konsole tab", true, "HOME=/home/ann\0"s + own, false},
      {"a Konsole started from another's tab", true,
       "KONSOLE_VERSION=221203\0KONSOLE_DBUS_SERVICE=:1.20\0KONSOLE_DBUS_SESSION=/Sessions/1\0"s, true},
      {"another tab's session passed on", true,
       "KONSOLE_VERSION=221203\0KONSOLE_DBUS_SERVICE=:1.50\0KONSOLE_DBUS_SESSION=/Sessions/3\0"s, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The environment outlives a case, so each starts without what the last one set or the shell
    // passed on.
    for (const char* name : {"KONSOLE_VERSION", "KONSOLE_DBUS_SERVICE", "KONSOLE_DBUS_SESSION"}) unsetenv(name);
    if (c.konsoleVariables) {
      // The same values as in `own`: one entry that differs, such as :1.20 against :1.50, is
      // enough for true.
      setenv("KONSOLE_VERSION", "221203", 1);
      setenv("KONSOLE_DBUS_SERVICE", ":1.50", 1);
      setenv("KONSOLE_DBUS_SESSION", "/Sessions/1", 1);
    }
    EXPECT_EQ(SaysItGrewAndDidNot(c.terminalEnvironment), c.konsole);
  }
  for (const char* name : {"KONSOLE_VERSION", "KONSOLE_DBUS_SERVICE", "KONSOLE_DBUS_SESSION"}) unsetenv(name);
}

}  // namespace
}  // namespace console
