// blackjack: the game on a real terminal.

#include <cstdio>

#include "command_line.h"
#include "console/console.h"
#include "terminals/curses/curses_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

int main(int argc, char* argv[]) {
  const CommandLine line = ParseCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::Action::kHelp: std::fputs(kHelp, stdout); return 0;
    case CommandLine::Action::kVersion: std::printf("blackjack %s\n%s", BLACKJACK_VERSION, kLicenceNotice); return 0;
    case CommandLine::Action::kUsageError:
      std::fprintf(stderr, "blackjack: %s\n%s", line.error.c_str(), kUsage);
      return 2;
    case CommandLine::Action::kPlay: break;
  }
  console::TerminalOptions options;
  options.ascii = line.ascii;
  options.offerMouse = !line.noMouse;
  options.pcPalette = !line.terminalPalette;
  return console::RunOnTerminal(
      [&line](console::Terminal& terminal) {
        console::Console console(terminal);
        input::MouseKit mouse(terminal, console);
        game::Game game(console, mouse);
        game.ShoeSeed = line.seed;
        game.Run();
      },
      options);
}
