// blackjack in a web page: the game on the page's terminal. The page's
// script (page.js) draws what it is handed and forwards keys, clicks and
// touches; the waits suspend the game until the page has something for it.

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "command_line.h"
#include "console/console.h"
#include "console/web_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

// ---- The page's side, in its script ----

EM_ASYNC_JS(void, PageWait, (double milliseconds), { await Module.page.wait(milliseconds); });
EM_ASYNC_JS(void, PageSleep, (double milliseconds), {
  await new Promise(resolve => setTimeout(resolve, milliseconds));
});
EM_JS(void, PageDraw, (const std::uint32_t* cells, int pointerShown), {
  Module.page.draw(HEAPU32.subarray(cells >> 2, (cells >> 2) + 2000), pointerShown != 0);
});
EM_JS(void, PageTyping, (int on), { Module.page.typing(on != 0); });
EM_JS(void, PageColours, (const char* palette, int blinkMilliseconds), {
  Module.page.colours(UTF8ToString(palette).split(" "), blinkMilliseconds);
});
EM_JS(void, PageEnded, (const char* text, const char* again), {
  Module.page.ended(UTF8ToString(text), UTF8ToString(again));
});
EM_JS(double, PageSecondsSinceMidnight, (), {
  const now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
});

namespace {

class BrowserPage : public console::WebPage {
 public:
  void Wait(double milliseconds) override { PageWait(milliseconds); }
  void Sleep(double milliseconds) override { PageSleep(milliseconds); }
  void Draw(const std::uint32_t* cells, bool pointerShown) override { PageDraw(cells, pointerShown); }
  double NowMilliseconds() override { return emscripten_get_now(); }
  double SecondsSinceMidnight() override { return PageSecondsSinceMidnight(); }
  void SetTyping(bool on) override { PageTyping(on); }
};

BrowserPage gPage;
console::WebTerminal gTerminal(gPage);

}  // namespace

// ---- What the page calls ----

extern "C" {

EMSCRIPTEN_KEEPALIVE int BlackjackKey(const char* name, int ctrl, int alt, int meta) {
  return gTerminal.OnKey(name, ctrl != 0, alt != 0, meta != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void BlackjackText(const char* utf8) { gTerminal.OnText(utf8); }

EMSCRIPTEN_KEEPALIVE void BlackjackPointer(int row, int col, int left, int middle, int right) {
  gTerminal.OnPointer(row, col, left != 0, middle != 0, right != 0);
}

EMSCRIPTEN_KEEPALIVE int BlackjackIdle() { return gTerminal.Idle() ? 1 : 0; }

}  // extern "C"

// The page's address gives the seed: "?seed=N" replays a shoe, as
// "--seed N" does on the terminal.
int main(int argc, char** argv) {
  std::string palette;
  for (const char* colour : console::kWebPalette) palette += std::string(palette.empty() ? "" : " ") + colour;
  PageColours(palette.c_str(), console::kBlinkPhaseMilliseconds);

  console::Console console(gTerminal);
  input::MouseKit mouse(gTerminal, console);
  game::Game game(console, mouse);
  // The seed is read as the terminal edition reads --seed N; a malformed one
  // leaves the shoe random.
  const CommandLine line = ParseCommandLine(argc, argv);
  if (line.action == CommandLine::Action::kPlay) game.ShoeSeed = line.seed;
  game.Run();
  PageEnded("The game has ended.", "Play again");
  return 0;
}
