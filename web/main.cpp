// blackjack in a web page: the game on the page's terminal. The page's
// script (page.js) draws what it is handed and forwards keys, clicks and
// touches; the waits suspend the game until the page has something for it.

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "command_line.h"
#include "console/console.h"
#include "terminals/web/web_terminal.h"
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
EM_JS(void, PageColours, (const char* palette, int blinkMilliseconds, const char* keys), {
  Module.page.colours(UTF8ToString(palette).split(" "), blinkMilliseconds, UTF8ToString(keys).split(" "));
});
// The page's queue is read into the game's own memory: nothing of the
// input waits on the stack of a suspended call.
EM_JS(int, PageTakeInput, (char* text, int textBytes, int* numbers), {
  const input = Module.page.takeInput();
  if (!input) return 0;
  stringToUTF8(input.text ?? "", text, textBytes);
  HEAP32[numbers >> 2] = input.row ?? 0;
  HEAP32[(numbers >> 2) + 1] = input.col ?? 0;
  HEAP32[(numbers >> 2) + 2] = input.buttons ?? 0;
  return input.kind;
});
EM_JS(void, PageAnnounce, (const char* text), { Module.page.announce(UTF8ToString(text)); });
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
  void TakeInput(console::PageInput& input) override {
    int numbers[3] = {};
    const int kind = PageTakeInput(input.text.data(), static_cast<int>(input.text.size()), numbers);
    input.kind = static_cast<console::PageInput::Kind>(kind);
    input.row = numbers[0];
    input.col = numbers[1];
    input.buttons = numbers[2];
  }
  void Announce(std::string_view utf8) override { PageAnnounce(std::string(utf8).c_str()); }
};

BrowserPage gPage;
console::WebTerminal gTerminal(gPage);

}  // namespace

// ---- What the page calls ----

extern "C" {

// Reads the game's state alone: safe while the game is suspended.
EMSCRIPTEN_KEEPALIVE int BlackjackIdle() { return gTerminal.Idle() ? 1 : 0; }

}  // extern "C"

// The page's address gives the seed: "?seed=N" replays a shoe, as
// "--seed N" does on the terminal.
int main(int argc, char** argv) {
  PageColours(console::WebPaletteNames().c_str(), console::kBlinkPhaseMilliseconds, console::BrowserKeyNames().c_str());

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
