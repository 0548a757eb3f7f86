// The game's mouse input, on the operations of the mouse kit.

#include "game/game.h"

namespace game {

void Game::DetectMouse() {
  int present = 0;
  mouse_.MouseDriverPresent(present);
  int buttons = 0;
  if (present) mouse_.MouseReset(buttons);
  MouseActive = buttons >= 1 && buttons <= 3;
  if (MouseActive) mouse_.MouseVersionText(MouseDriverVersion);
}

void Game::PollMouse() {
  if (!MouseActive) return;
  const int lastRow = MouseRow, lastCol = MouseCol, lastButton = MouseButton;
  auto read = [this] {
    MouseRow = MouseCol = MouseButton = 0;
    mouse_.MouseTextPosition(MouseRow, MouseCol, 1);
    int left = 0, middle = 0, right = 0;
    mouse_.MouseButtonsDown(left, middle, right);
    if (left) MouseButton = 1;
    if (right) MouseButton = 2;
    if (middle || (left && right)) MouseButton = 3;
  };
  read();
  // A pass of an input loop that found nothing, no key (PollKey runs just
  // before) and the mouse as it was, is an empty one: the console then
  // waits for input, and what arrived meanwhile is read at once.
  if (Key.empty() && MouseRow == lastRow && MouseCol == lastCol && MouseButton == lastButton) {
    console_.NoteEmptyPoll();
    read();
  }
}

void Game::HideMouseCursor() {
  if (MouseActive) mouse_.MouseCursorVisible(0);
}

void Game::ShowMouseCursor() {
  if (MouseActive) mouse_.MouseCursorVisible(1);
}

void Game::ReleaseMouse() {
  if (!MouseActive) return;
  int value = 0;
  mouse_.MouseReset(value);
  mouse_.SetReporting(false);
}

}  // namespace game
