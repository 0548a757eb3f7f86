// blackjack in a web page: the game on the page's terminal. The page's
// script (page/*.js) draws what it is handed and forwards keys, clicks and
// touches; the waits suspend the game until the page has something for it.

#include <emscripten.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "command_line.h"
#include "console/console.h"
#include "terminals/web/web_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

// ---- The page's side, in its script ----

EM_ASYNC_JS(void, PageWait, (double milliseconds), { await Module.page.wait(milliseconds); });
EM_ASYNC_JS(void, PageSleep, (double milliseconds), { await Module.page.sleep(milliseconds); });
EM_JS(double, PageNow, (), { return Module.page.now(); });
EM_JS(void, PageNote, (const char* text), { Module.page.note(UTF8ToString(text)); });
EM_JS(void, PageDraw, (const std::uint32_t* cells, int pointerShown), {
  Module.page.draw(HEAPU32.subarray(cells >> 2, (cells >> 2) + 2000), pointerShown != 0);
});
EM_JS(void, PageTyping, (int what), { Module.page.typing(what != 0, what == 2); });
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
  double NowMilliseconds() override { return PageNow(); }
  double SecondsSinceMidnight() override { return PageSecondsSinceMidnight(); }
  void SetTyping(console::TypedText what) override { PageTyping(static_cast<int>(what)); }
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
  // is refused in the same words, and the shoe is random.
  const CommandLine line = ParseCommandLine(argc, argv);
  if (line.action == CommandLine::Action::kPlay) {
    game.ShoeSeed = line.seed;
  } else {
    std::string note = line.error + ": a random shoe is played.";
    note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    PageNote(note.c_str());
  }
  game.Run();
  PageEnded("The game has ended.", "Play again");
  return 0;
}
