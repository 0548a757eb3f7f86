// The page's twin: plays a script of keys and clicks on the virtual terminal
// with the script's shoe seed, and prints the screen as the page would be
// handed it at every moment the game waits for the next step, as JSON:
// {"screens": [[cell, ...], ...]}, one screen before the first step, one
// after each step, and the last after the game has ended.
//
// A script line is one step: "seed N", "type TEXT" (each character a key),
// "press NAME" (a key as the browser names it: Enter, ArrowUp, F1...),
// "click ROW COL", "chord ROW COL" (both buttons), "move ROW COL"; "#" starts
// a comment.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "terminals/virtual/virtual_terminal.h"
#include "terminals/web/web_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

namespace {

using Screens = std::vector<std::vector<std::uint32_t>>;

std::vector<std::uint32_t> Packed(const console::Screen& screen) {
  std::vector<std::uint32_t> cells;
  for (int row = 1; row <= console::kRows; ++row)
    for (int col = 1; col <= console::kCols; ++col) cells.push_back(console::PackWebCell(screen.Visible(row, col)));
  return cells;
}

// A person's pace: every pause of the game has run out before the next step.
constexpr double kStepGap = 20.0;
// Between the press and the release of a click.
constexpr double kClickGap = 0.05;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_twin SCRIPT\n");
    return 2;
  }
  std::ifstream file(argv[1]);
  if (!file) {
    std::fprintf(stderr, "web_twin: cannot read %s\n", argv[1]);
    return 2;
  }
  console::VirtualTerminal vt;
  vt.SetMouseAvailable(true);
  console::Console console(vt);
  input::MouseKit mouse(vt, console);
  game::Game game(console, mouse);
  Screens screens;
  auto snapshot = [&] { screens.push_back(Packed(console.GetScreen())); };

  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb) || verb[0] == '#') continue;
    if (verb == "seed") {
      double seed = 0;
      words >> seed;
      game.ShoeSeed = seed;
      continue;
    }
    vt.At(snapshot, kStepGap);
    if (verb == "type") {
      std::string text;
      std::getline(words >> std::ws, text);
      for (char c : text) vt.Key(console::KeyTextForBrowserKey(std::string(1, c)), 0);
    } else if (verb == "press") {
      std::string name;
      words >> name;
      vt.Key(console::KeyTextForBrowserKey(name), 0);
    } else {
      int row = 1, col = 1;
      words >> row >> col;
      vt.Mouse(row, col, false, false, false, 0);
      if (verb == "click") {
        vt.Mouse(row, col, true, false, false, kClickGap);
        vt.Mouse(row, col, false, false, false, kClickGap);
      } else if (verb == "chord") {
        vt.Mouse(row, col, true, true, false, kClickGap);
        vt.Mouse(row, col, false, false, false, kClickGap);
      } else if (verb != "move") {
        std::fprintf(stderr, "web_twin: unknown step \"%s\"\n", line.c_str());
        return 2;
      }
    }
  }
  int status = 0;
  try {
    game.Run();
  } catch (const console::ScriptExhausted&) {
    std::fprintf(stderr, "web_twin: the game still waits for input at the end of the script\n");
    status = 1;
  }
  snapshot();

  std::printf("{\"screens\": [");
  for (size_t i = 0; i < screens.size(); ++i) {
    std::printf("%s[", i ? ",\n" : "");
    for (size_t c = 0; c < screens[i].size(); ++c) std::printf("%s%u", c ? "," : "", screens[i][c]);
    std::printf("]");
  }
  std::printf("]}\n");
  return status;
}
