#pragma once
// A terminal for tests: scripted keys and mouse reports that arrive at
// moments of a fake clock, as a person's would, and a screen that can be
// read cell by cell. Nothing here waits in real time.

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminals/pointer.h"
#include "console/terminal.h"

namespace console {

// Thrown when the game waits for input that the script no longer holds:
// a test fails at once instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the game waits for input, but the script is used up") {}
};

class VirtualTerminal : public Terminal {
 public:
  // A deliberate player: each scripted input arrives this many seconds after
  // the one before, so every pause of the game has run out by then.
  static constexpr double kDeliberate = 20.0;

  // Key texts: "H", "\r", std::string("\0H", 2) for Up.
  void Key(const std::string& key, double delay = kDeliberate);
  // A key typed this moment, at once, with nothing scheduled: for a player
  // who answers each wait as it comes.
  void TypeNow(std::string key) { keys_.push_back(std::move(key)); }
  // Each character of `keys` as one key, `delay` apart (0: typed ahead).
  void Keys(const std::string& keys, double delay = kDeliberate);
  // The pointer moves to (row, col) with these buttons held.
  void Mouse(int row, int col, bool left, bool right = false, bool middle = false,
             double delay = kDeliberate);
  // A left click on a cell: pressed, then released a moment later.
  void Click(int row, int col, double delay = kDeliberate);
  // Mouse reports that arrive together, as a terminal sends a quick click:
  // the game sees each change of a button at one poll at least.
  void Reports(std::vector<MouseEvent> events, double delay = kDeliberate);
  // Pressed and released at once, with these buttons.
  void QuickClick(int row, int col, bool left = true, bool right = false, bool middle = false,
                  double delay = kDeliberate);
  // Calls `action` when the fake clock reaches the moment of arrival.
  void At(std::function<void()> action, double delay = kDeliberate);

  bool ScriptDone() const { return script_.empty() && keys_.empty(); }
  size_t KeysQueued() const { return keys_.size(); }
  void SetMouseAvailable(bool available) { mouseAvailable_ = available; }
  bool MouseReporting() const { return mouseReporting_; }
  // The screen as shown at each animation frame.
  std::function<void(const Screen&, Pace)> onFrame;
  int Frames() const { return frames_; }
  // The screen each time the game makes the terminal show it.
  std::function<void(const Screen&)> onPresent;
  // What the game sent to be shown: how often, the moment of the fake clock
  // of the last time, and whether what was last presented (a frame too) is
  // the screen as it is now.
  int Presents() const { return presents_; }
  double LastPresentAt() const { return lastPresentAt_; }
  bool ShowsCurrent(const Screen& screen) const {
    return shownScreen_ == &screen && shownChanges_ == screen.Changes();
  }
  // How often the game blocked in a wait loop with no deadline.
  int IdleWaits() const { return idleWaits_; }
  // What the game said, piece by piece where it printed it, and what it
  // told in words of the table's pictures; UTF-8, kept only while
  // `listening` (a long run would keep every prompt of every wait).
  bool listening = false;
  struct SaidPiece {
    int row = 0;
    int col = 0;
    int endCol = 0;  // the column after its last character
    std::string text;
  };
  std::vector<SaidPiece> said;
  std::vector<std::string> described;
  // What the game asked to be typed, each time that changed, while
  // `listening`.
  std::vector<TypedText> typingAsked;

  // Terminal
  std::string TakeKey() override;
  bool KeyWaiting() override;
  void WaitUntil(double deadline) override;
  void WaitIdle() override;
  void Sleep(double seconds) override;
  void Frame(const Screen& screen, Pace pace) override;
  void Present(const Screen& screen) override;
  double Now() override { return now_; }
  double SecondsSinceMidnight() override { return 43200.0 + now_; }
  bool MouseAvailable() override { return mouseAvailable_; }
  void SetMouseReporting(bool on) override { mouseReporting_ = on; }
  MouseReport Mouse() override { return pointer_.Report(); }
  void MousePolled() override { pointer_.Polled(); }
  void Say(int row, int col, std::string_view text) override;
  void Describe(std::string_view sentence) override;
  bool ReadAloud() override { return listening; }
  void SetTyping(TypedText what) override {
    if (listening) typingAsked.push_back(what);
  }

 private:
  struct Event {
    double at;
    std::function<void()> action;
  };
  void Schedule(double delay, std::function<void()> action);
  // Delivers every scripted input whose moment has come.
  void Deliver();

  std::deque<Event> script_;
  std::deque<std::string> keys_;
  double now_ = 0.0;
  double scriptTime_ = 0.0;
  Pointer pointer_;
  bool mouseAvailable_ = false;
  bool mouseReporting_ = false;
  int frames_ = 0;
  int idleWaits_ = 0;
  int presents_ = 0;
  double lastPresentAt_ = -1.0;
  const Screen* shownScreen_ = nullptr;
  std::uint64_t shownChanges_ = 0;
};

}  // namespace console
