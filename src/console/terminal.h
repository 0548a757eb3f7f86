#pragma once
// What the console needs from the device it runs on: the real terminal
// (curses) or the virtual terminal of the tests. The game never knows which.

#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

// How long the real terminal shows one frame of an animation.
enum class Pace { kShuffle, kCardTravel, kFrameEdge, kBarOpen };

// What the game reads as typed text: nothing, any text, or a number (a
// bankroll, a pause, a bet).
enum class TypedText { kNone, kText, kNumber };

// Where a PC mouse driver puts the pointer at its reset: the middle of the
// screen.
inline constexpr int kPointerStartRow = 13;
inline constexpr int kPointerStartCol = 41;

// How long a real terminal holds each animation frame, in milliseconds.
constexpr int FrameMilliseconds(Pace pace) {
  switch (pace) {
    case Pace::kShuffle: return 4;      // 364 frames: about a second and a half
    case Pace::kCardTravel: return 30;  // four frames per card
    case Pace::kFrameEdge: return 4;    // 39 steps
    case Pace::kBarOpen: return 6;
  }
  return 0;
}

// The pointer as the terminal last reported it: a 1-based text cell and the
// buttons held down.
struct MouseReport {
  int row = kPointerStartRow;
  int col = kPointerStartCol;
  bool left = false;
  bool middle = false;
  bool right = false;
  bool operator==(const MouseReport&) const = default;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // The next key text typed, or "" when none is queued; never waits.
  // One character for an ordinary key (ENTER 13, Backspace 8, Escape 27),
  // character 0 and the PC scan code for an extended key.
  virtual std::string TakeKey() = 0;
  virtual bool KeyWaiting() = 0;

  // Blocks until input arrives (a key, a mouse report, a resize), a signal
  // asks the program to end, or the monotonic clock reaches `deadline`.
  virtual void WaitUntil(double deadline) = 0;
  // Blocks while the game polls an empty keyboard in a wait loop with no
  // deadline: until input arrives (a key, a mouse report, a resize) or a
  // signal asks the program to end, however long that takes. Nothing wakes
  // it on a timer, and it need not show anything: the console has presented
  // the screen before it waits. The game may call it again at once when it
  // returns with no key (after a mouse report, say). A terminal that decodes
  // escape sequences may also end it when an Escape alone is due to be
  // taken for itself.
  virtual void WaitIdle() = 0;
  // Lets time pass without reading input (a short delay that keys do not cut).
  virtual void Sleep(double seconds) = 0;
  // Shows one animation frame; the real terminal holds it for a moment.
  virtual void Frame(const Screen& screen, Pace pace) = 0;
  // Makes the terminal show the screen; only changed cells need be sent.
  // The console calls it when the screen changed since it last did: at the
  // first poll that finds no input after a change, and before every wait.
  virtual void Present(const Screen& screen) = 0;

  // Seconds on a clock that never goes back, and the time of day.
  virtual double Now() = 0;
  virtual double SecondsSinceMidnight() = 0;

  // The mouse, when the terminal has one.
  virtual bool MouseAvailable() = 0;
  virtual void SetMouseReporting(bool on) = 0;
  virtual MouseReport Mouse() = 0;
  // The game has read the buttons at one poll. A terminal that holds back a
  // release that came with its press lets it go now.
  virtual void MousePolled() {}
  // The version of the mouse layer behind the terminal's reports.
  virtual int MouseVersionMajor() { return 1; }
  virtual int MouseVersionMinor() { return 0; }

  // The game reads typed text (a setup field, a question, the bet) while
  // this is not kNone: a terminal without a keyboard of its own offers one,
  // with digits to hand for a number.
  virtual void SetTyping(TypedText /*what*/) {}

  // The game says `text` (code page 437), a message or a prompt or a piece
  // of one, printed from row, col on (a card's text in its words): a
  // terminal that is read aloud announces it.
  virtual void Say(int /*row*/, int /*col*/, std::string_view /*text*/) {}
  // The game tells in one sentence (code page 437) what the table shows in
  // pictures: a hand's cards and count, the shoe's counters. A terminal
  // that is read aloud announces it in turn with what the game says; the
  // screen does not change.
  virtual void Describe(std::string_view /*sentence*/) {}
  // True for a terminal that is read aloud: the game puts the table into
  // words only for one.
  virtual bool ReadAloud() { return false; }

  // True once a signal (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT) asked the program
  // to end.
  virtual bool ExitRequested() { return false; }
};

}  // namespace console
