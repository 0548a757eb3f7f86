/*
 * Plays a script of input against a fake clock and records what the game shows and says. Scripting
 * calls queue timed actions; the waits and sleeps move the clock, and whatever has come due then
 * feeds the key queue or the pointer. Polling for a key also delivers due input but leaves the
 * clock alone.
 */
#include "terminals/virtual/virtual_terminal.h"

#include <algorithm>
#include <utility>

#include "console/cp437.h"

namespace console {
namespace {

// A report for each of these buttons.
void AddPresses(std::vector<MouseEvent>& events, int row, int col, bool left, bool right, bool middle,
                MouseEvent::Change change) {
  using Button = MouseEvent::Button;
  for (const auto& [held, button] : {std::pair{left, Button::kLeft}, std::pair{right, Button::kRight},
                                    std::pair{middle, Button::kMiddle}})
    if (held) events.push_back(MouseEvent{row, col, change, button});
}

}  // namespace

void VirtualTerminal::Schedule(double delay, std::function<void()> action) {
  // Delays add up from the last scripted moment, or from now if that has passed: two delays of 20
  // from 0 land at 20 and 40. With delays of zero or more the queue stays in time order, which
  // delivery relies on.
  scriptTime_ = std::max(scriptTime_, now_) + delay;
  script_.push_back(Event{scriptTime_, std::move(action)});
}

void VirtualTerminal::Key(const std::string& key, double delay) {
  Schedule(delay, [this, key] { keys_.push_back(key); });
}

void VirtualTerminal::Keys(const std::string& keys, double delay) {
  for (char c : keys) Key(std::string(1, c), delay);
}

void VirtualTerminal::Mouse(int row, int col, bool left, bool right, bool middle, double delay) {
  Schedule(delay, [this, row, col, left, right, middle] {
    // The pointer is exactly as scripted, whatever came before.
    pointer_.LetGo();
    std::vector<MouseEvent> events{{row, col}};
    AddPresses(events, row, col, left, right, middle, MouseEvent::Change::kPress);
    for (const MouseEvent& event : events) pointer_.Apply(event);
  });
}

void VirtualTerminal::Reports(std::vector<MouseEvent> events, double delay) {
  Schedule(delay, [this, events = std::move(events)] {
    for (const MouseEvent& event : events) pointer_.Apply(event);
  });
}

void VirtualTerminal::QuickClick(int row, int col, bool left, bool right, bool middle, double delay) {
  std::vector<MouseEvent> events;
  AddPresses(events, row, col, left, right, middle, MouseEvent::Change::kPress);
  // Every press precedes every release, so with two buttons both are down before either is let go.
  AddPresses(events, row, col, left, right, middle, MouseEvent::Change::kRelease);
  Reports(std::move(events), delay);
}

void VirtualTerminal::Click(int row, int col, double delay) {
  Mouse(row, col, true, false, false, delay);
  Mouse(row, col, false, false, false, 0.1);
}

void VirtualTerminal::At(std::function<void()> action, double delay) {
  Schedule(delay, std::move(action));
}

void VirtualTerminal::Deliver() {
  while (!script_.empty() && script_.front().at <= now_) {
    // Taken off the queue before it runs, since an action may itself schedule more input.
    Event event = std::move(script_.front());
    script_.pop_front();
    event.action();
  }
}

std::string VirtualTerminal::TakeKey() {
  Deliver();
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool VirtualTerminal::KeyWaiting() {
  Deliver();
  return !keys_.empty();
}

void VirtualTerminal::WaitUntil(double deadline) {
  Deliver();
  if (!keys_.empty()) return;
  // Stops at the next input, even one that brings no key: with a deadline of 5, input at 3 ends
  // the wait at 3. Input due exactly at the deadline is still delivered below.
  if (!script_.empty() && script_.front().at < deadline) {
    now_ = std::max(now_, script_.front().at);
  } else {
    now_ = std::max(now_, deadline);
  }
  Deliver();
}

void VirtualTerminal::WaitIdle() {
  Deliver();
  if (!keys_.empty()) return;
  ++idleWaits_;
  if (script_.empty()) throw ScriptExhausted();
  now_ = std::max(now_, script_.front().at);
  Deliver();
}

void VirtualTerminal::Sleep(double seconds) {
  // Passes the whole span even with keys waiting; input due within it arrives at the end, in
  // order.
  now_ += seconds;
  Deliver();
}

void VirtualTerminal::Say(int row, int col, std::string_view text) {
  // The end column counts the bytes before conversion, as UTF-8 may need several for one
  // character.
  if (listening) said.push_back({row, col, col + static_cast<int>(text.size()), ToUtf8(text)});
}

void VirtualTerminal::Describe(std::string_view sentence) {
  if (listening) described.push_back(ToUtf8(sentence));
}

void VirtualTerminal::Present(const Screen& screen) {
  // Runs before the counters change, so the callback still sees the earlier count and time.
  if (onPresent) onPresent(screen);
  ++presents_;
  lastPresentAt_ = now_;
  shownScreen_ = &screen;
  shownChanges_ = screen.Changes();
}

void VirtualTerminal::Frame(const Screen& screen, Pace pace) {
  ++frames_;
  shownScreen_ = &screen;
  shownChanges_ = screen.Changes();
  if (onFrame) onFrame(screen, pace);
}

}  // namespace console
