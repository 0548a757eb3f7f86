// blackjack: the game on a real terminal, or on the Windows console.

#include <cstdio>
#include <string>

#include "command_line.h"
#include "console/console.h"
#include "game/game.h"
#include "input/mouse_kit.h"
#ifdef _WIN32
#include "terminals/windows/windows_console.h"
#else
#include "terminals/curses/curses_terminal.h"
#endif

// Only kPlay leaves the switch; the other actions return their exit status before RunOnTerminal is
// called.
int main(int argc, char* argv[]) {
  const CommandLine line = ParseCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::Action::kHelp: return PrintAnswer(std::string(kHelp) + kReportBugs, stdout, stderr);
    case CommandLine::Action::kVersion:
      return PrintAnswer(std::string("blackjack ") + BLACKJACK_VERSION + "\n" + kLicenceNotice, stdout, stderr);
    case CommandLine::Action::kUsageError:
      // A usage error writes to stderr alone and exits with 2, so a pipe reading stdout gets
      // nothing.
      std::fprintf(stderr, "blackjack: %s\n%s", line.error.c_str(), kUsage);
      return 2;
    case CommandLine::Action::kPlay: break;
  }
  console::TerminalOptions options;
  options.ascii = line.ascii;
  // This flag and the next are inverted: noMouse false gives offerMouse true.
  options.offerMouse = !line.noMouse;
  options.pcPalette = !line.terminalPalette;
  return console::RunOnTerminal(
      [&line](console::Terminal& terminal) {
        // The order matters: the kit keeps references to terminal and console, and the game is
        // built on both, so it is destroyed first.
        console::Console console(terminal);
        input::MouseKit mouse(terminal, console);
        game::Game game(console, mouse);
        game.ShoeSeed = line.seed;
        game.Run();
      },
      options);
}
