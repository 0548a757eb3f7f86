#pragma once
// The mouse pointer as the game polls it, from the reports a terminal sends.

#include <array>
#include <deque>

#include "console/terminal.h"

namespace console {

// One mouse report: the cell it names, on the table, and what it says of the
// buttons. Wheels and extra buttons only move the pointer.
struct MouseEvent {
  enum class Change { kMotion, kPress, kRelease };
  enum class Button { kNone, kLeft, kMiddle, kRight, kAll };
  int row = kPointerStartRow;
  int col = kPointerStartCol;
  Change change = Change::kMotion;
  Button button = Button::kNone;  // kAll: a release that names no button
};

// The pointer as the game polls it. Reports change it in the order they
// came, but each change of a button is seen by at least one poll before the
// next change of that button: a quick click, whose press and release arrive
// together, counts as a slow one does, and a double click counts twice.
class Pointer {
 public:
  void Apply(const MouseEvent& event);
  // The game has read the buttons once: what waited for that goes on.
  void Polled();
  // Reporting ends: nothing is held, nothing waits; the pointer stays.
  void LetGo();
  const MouseReport& Report() const { return state_; }
  bool Waiting() const { return !waiting_.empty(); }

 private:
  void Settle(bool force);
  bool ChangedUnseen(MouseEvent::Button button) const;

  MouseReport state_;
  std::array<bool, 3> changed_{};  // left, middle, right, since the last poll
  std::deque<MouseEvent> waiting_;
};

}  // namespace console
