// blackjack: the game on a real terminal.

#include <cstdio>

#include "console/console.h"
#include "console/curses_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

int main() {
  return console::RunOnTerminal([](console::Terminal& terminal) {
    console::Console console(terminal);
    input::MouseKit mouse(terminal, console);
    game::Game game(console, mouse);
    game.Run();
  });
}
