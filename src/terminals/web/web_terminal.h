#pragma once
// The terminal of the web page: the game's side of the page's small script.
// The page hands over keys and pointer reports and draws the cells it is
// given; everything the game decides stays here.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "terminals/key_decoder.h"
#include "console/terminal.h"

namespace console {

// Text typed or pasted at once is cut at one row's characters: no field of
// the game takes more.
inline constexpr int kTypedTextLimit = kCols;

// One thing the player did, as the page queued it.
struct PageInput {
  enum class Kind { kNone, kKey, kText, kPointer };
  Kind kind = Kind::kNone;
  // A key's name (KeyboardEvent.key) or typed text, UTF-8 and 0-terminated.
  std::array<char, kTypedTextLimit * 4 + 1> text{};
  // The pointer's 1-based cell, and the buttons held: 1 left, 2 right,
  // 4 middle.
  int row = 0;
  int col = 0;
  int buttons = 0;
};

// What the page offers the terminal.
class WebPage {
 public:
  virtual ~WebPage() = default;
  // Blocks until the page hands over input or `milliseconds` have passed;
  // a negative count waits for input alone. The page's input arrives only
  // while the game waits here.
  virtual void Wait(double milliseconds) = 0;
  // Lets time pass; input that arrives meanwhile stays queued.
  virtual void Sleep(double milliseconds) = 0;
  // Shows the screen, one packed cell (PackWebCell) a position, row by row.
  virtual void Draw(const std::uint32_t* cells, bool pointerShown) = 0;
  virtual double NowMilliseconds() = 0;
  virtual double SecondsSinceMidnight() = 0;
  // The on-screen keyboard is wanted while the game reads typed text.
  virtual void SetTyping(TypedText what) = 0;
  // The oldest input the page has queued, taken off its queue; kNone when
  // it has none. The page queues the player's input while the game runs
  // and hands it over here, after each wait.
  virtual void TakeInput(PageInput& input) { input.kind = PageInput::Kind::kNone; }
  // What the game has said since it last waited, as UTF-8, for a player who
  // listens.
  virtual void Announce(std::string_view /*utf8*/) {}
};

// A cell as the page draws it: the Unicode code point of its glyph in bits
// 0-20, the foreground 0-15 in bits 21-24, the background 0-7 in bits 25-27
// and the blink in bit 28.
std::uint32_t PackWebCell(const Cell& cell);

// The PC's sixteen text colours as the page paints them, "#rrggbb" space
// apart.
std::string WebPaletteNames();
// Blinking text shows, then hides, this long each: 16 frames of the PC's
// 70 Hz text mode.
inline constexpr int kBlinkPhaseMilliseconds = 229;

// The key text of a key as the browser names it (KeyboardEvent.key): the
// character of a printable key, character 0 and the PC scan code for an
// extended key; "" for a key the game has no use for, which the browser
// keeps (F5, F11, F12, media keys...).
std::string KeyTextForBrowserKey(std::string_view name);
// The names of the keys the game takes beyond the printable ones, space
// apart: the page leaves every other key to the browser.
std::string BrowserKeyNames();

class WebTerminal : public Terminal {
 public:
  explicit WebTerminal(WebPage& page) : page_(page) {}

  // ---- From the page ----
  // A key pressed; true when the game takes it. Keys held with Ctrl, Alt or
  // Meta are the browser's shortcuts and are left to it.
  bool OnKey(std::string_view name, bool ctrl, bool alt, bool meta);
  // Text typed on the on-screen keyboard or pasted, as UTF-8; at most
  // kTypedTextLimit characters of it are taken.
  void OnText(std::string_view utf8);
  // The pointer over a 1-based cell, with the buttons held.
  void OnPointer(int row, int col, bool left, bool middle, bool right);
  // True while the game waits for input with no deadline and no key the
  // page handed over is still unread.
  bool Idle() const { return waitingIdle_ && keys_.empty(); }

  // ---- Terminal ----
  std::string TakeKey() override;
  bool KeyWaiting() override;
  void WaitUntil(double deadline) override;
  void WaitIdle() override;
  void Sleep(double seconds) override;
  void Frame(const Screen& screen, Pace pace) override;
  void Present(const Screen& screen) override;
  double Now() override { return page_.NowMilliseconds() / 1000.0; }
  double SecondsSinceMidnight() override { return page_.SecondsSinceMidnight(); }
  bool MouseAvailable() override { return true; }
  void SetMouseReporting(bool on) override;
  MouseReport Mouse() override;
  void MousePolled() override;
  void SetTyping(TypedText what) override { page_.SetTyping(what); }
  void Say(int row, int col, std::string_view text) override;
  void Describe(std::string_view sentence) override;
  bool ReadAloud() override { return true; }

 private:
  // Hands over what the game said and takes the input the page queued:
  // after every wait.
  void WaitOnPage(double milliseconds);
  void SleepOnPage(double milliseconds);
  void TakePageInput();

  WebPage& page_;
  PageInput input_;
  // What the game has said since it last waited, sentence by sentence with
  // where each starts, and where the last piece ended; and what it said
  // before the last wait: a prompt printed again on every pass of a wait
  // loop is announced once.
  struct Sentence {
    int row = 0;
    int col = 0;
    std::string text;
    bool operator==(const Sentence&) const = default;
  };
  std::vector<Sentence> said_;
  std::vector<Sentence> saidBefore_;
  int saidEndCol_ = 0;
  std::deque<std::string> keys_;
  // The pointer as the game polls it, and as the page last reported it.
  Pointer pointer_;
  MouseReport pageMouse_;
  // A poll let go a change that the game has not read yet.
  bool changeUnread_ = false;
  bool reporting_ = false;
  bool waitingIdle_ = false;
  bool drawn_ = false;
  bool pointerShown_ = false;
  std::array<std::uint32_t, kRows * kCols> cells_{};
};

}  // namespace console
