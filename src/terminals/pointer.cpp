#include "terminals/pointer.h"

namespace console {

bool Pointer::ChangedUnseen(MouseEvent::Button button) const {
  switch (button) {
    case MouseEvent::Button::kLeft: return changed_[0];
    case MouseEvent::Button::kMiddle: return changed_[1];
    case MouseEvent::Button::kRight: return changed_[2];
    // A motion waits too: a click counts on the cell where it was pressed.
    case MouseEvent::Button::kAll:
    case MouseEvent::Button::kNone: return changed_[0] || changed_[1] || changed_[2];
  }
  return false;
}

void Pointer::Apply(const MouseEvent& event) {
  // A motion behind another motion only moves the pointer further.
  if (event.change == MouseEvent::Change::kMotion && !waiting_.empty() &&
      waiting_.back().change == MouseEvent::Change::kMotion) {
    waiting_.back() = event;
  } else {
    waiting_.push_back(event);
  }
  // A flood of clicks faster than the game polls does not pile up.
  constexpr size_t kMostWaiting = 64;
  Settle(waiting_.size() > kMostWaiting);
}

void Pointer::Polled() {
  changed_ = {};
  Settle(false);
}

void Pointer::LetGo() {
  waiting_.clear();
  changed_ = {};
  state_.left = state_.middle = state_.right = false;
}

void Pointer::Settle(bool force) {
  while (!waiting_.empty()) {
    const MouseEvent event = waiting_.front();
    if (ChangedUnseen(event.button)) {
      if (!force) return;
      force = false;
    }
    waiting_.pop_front();
    state_.row = event.row;
    state_.col = event.col;
    const bool press = event.change == MouseEvent::Change::kPress;
    const MouseEvent::Button b = event.button;
    auto change = [&](MouseEvent::Button which, bool& held, bool& changed) {
      if ((b == which || b == MouseEvent::Button::kAll) && held != press) {
        held = press;
        changed = true;
      }
    };
    change(MouseEvent::Button::kLeft, state_.left, changed_[0]);
    change(MouseEvent::Button::kMiddle, state_.middle, changed_[1]);
    change(MouseEvent::Button::kRight, state_.right, changed_[2]);
  }
}

}  // namespace console
