// The game's first screen, drawn by the game itself while the page is
// built: the page shows it before the game has loaded, in the game's own
// colours, and takes the game's keys from it on. Run by node, it plays the
// game on a page of its own up to the game's first wait for the player and
// prints, as JSON, the palette, the blink's phase, the game's key names,
// whether it reads typed text there, and the cells as runs, "[count, cell,
// count, cell...]".

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "terminals/web/web_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

namespace {

class FirstScreenPage : public console::WebPage {
 public:
  void Wait(double milliseconds) override {
    if (milliseconds >= 0) {
      now_ += milliseconds;
      return;
    }
    PrintRuns();
    std::exit(0);
  }
  void Sleep(double milliseconds) override { now_ += milliseconds; }
  void Draw(const std::uint32_t* cells, bool) override {
    for (int i = 0; i < console::kRows * console::kCols; ++i) cells_[i] = cells[i];
  }
  double NowMilliseconds() override { return now_; }
  double SecondsSinceMidnight() override { return 0; }
  void SetTyping(console::TypedText what) override { typing_ = what; }

 private:
  // Palette and key names are space-apart words without quotes or
  // backslashes, so they go into JSON as they are.
  void PrintRuns() const {
    std::printf("{\"palette\":\"%s\",\"blinkMs\":%d,\"keys\":\"%s\",\"typing\":%d,\"runs\":[",
                console::WebPaletteNames().c_str(), console::kBlinkPhaseMilliseconds, console::BrowserKeyNames().c_str(),
                static_cast<int>(typing_));
    const char* comma = "";
    for (int i = 0; i < console::kRows * console::kCols;) {
      int run = 1;
      while (i + run < console::kRows * console::kCols && cells_[i + run] == cells_[i]) ++run;
      std::printf("%s%d,%u", comma, run, static_cast<unsigned>(cells_[i]));
      comma = ",";
      i += run;
    }
    std::printf("]}\n");
    std::fflush(stdout);
  }

  double now_ = 0;
  // What the game reads at its first wait, printed as its number (0 none,
  // 1 text, 2 a number), as the page's main hands it over.
  console::TypedText typing_ = console::TypedText::kNone;
  std::uint32_t cells_[console::kRows * console::kCols] = {};
};

}  // namespace

int main() {
  FirstScreenPage page;
  console::WebTerminal terminal(page);
  console::Console console(terminal);
  input::MouseKit mouse(terminal, console);
  game::Game game(console, mouse);
  game.Run();
  return 1;  // the game never waited for the player
}
