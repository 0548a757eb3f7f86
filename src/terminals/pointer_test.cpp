// The pointer as the game polls it: every change of a button seen once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminals/pointer.h"

namespace console {
namespace {

using Change = MouseEvent::Change;
using Button = MouseEvent::Button;

// The default cell, 12,50, differs from the starting cell 13,41, so a test can tell a pointer that
// moved from one that was reset.
MouseEvent Press(Button button, int row = 12, int col = 50) {
  return MouseEvent{row, col, Change::kPress, button};
}
MouseEvent Release(Button button, int row = 12, int col = 50) {
  return MouseEvent{row, col, Change::kRelease, button};
}
// With kNone as its button, a motion waits behind an unseen change of any button.
MouseEvent Motion(int row, int col) { return MouseEvent{row, col, Change::kMotion, Button::kNone}; }

// The held buttons at one poll, as "LMR" with "-" for a button up.
std::string Held(const MouseReport& m) {
  // The first operand must be a std::string, since two string literals cannot be added.
  return std::string(m.left ? "L" : "-") + (m.middle ? "M" : "-") + (m.right ? "R" : "-");
}

// What a game that polls until nothing waits sees of reports that all came
// before its first poll.
std::vector<std::string> Polls(const std::vector<MouseEvent>& events) {
  Pointer pointer;
  for (const MouseEvent& e : events) pointer.Apply(e);
  // Apply settles what it can at once, so this first reading comes before any call to Polled.
  std::vector<std::string> seen{Held(pointer.Report())};
  while (pointer.Waiting()) {
    // Polled clears the change flags, so at least the front report is applied each time and the
    // loop ends.
    pointer.Polled();
    seen.push_back(Held(pointer.Report()));
  }
  return seen;
}

TEST(Pointer, EveryChangeOfAButtonIsSeenByOnePoll) {
  using Seen = std::vector<std::string>;
  // Each row gives one reading per poll. In "both buttons, quickly" the two presses share a poll
  // because they change different buttons; the left release waits for the left press to be seen
  // and holds the right release behind it, then one poll lets both through. The motion row reads
  // "L--" twice because the motion itself waits for a poll.
  const struct {
    const char* what;
    std::vector<MouseEvent> events;
    Seen polls;
  } cases[] = {
      {"a slow press", {Press(Button::kLeft)}, {"L--"}},
      {"a quick click", {Press(Button::kLeft), Release(Button::kLeft)}, {"L--", "---"}},
      {"a quick click, released as X10 does", {Press(Button::kLeft), Release(Button::kAll)},
       {"L--", "---"}},
      {"a double click",
       {Press(Button::kLeft), Release(Button::kLeft), Press(Button::kLeft), Release(Button::kLeft)},
       {"L--", "---", "L--", "---"}},
      {"both buttons, quickly",
       {Press(Button::kLeft), Press(Button::kRight), Release(Button::kLeft), Release(Button::kRight)},
       {"L-R", "---"}},
      {"both buttons, released at once", {Press(Button::kLeft), Press(Button::kRight), Release(Button::kAll)},
       {"L-R", "---"}},
      {"a quick middle click", {Press(Button::kMiddle), Release(Button::kMiddle)}, {"-M-", "---"}},
      {"motion changes no button", {Press(Button::kLeft), Motion(3, 4)}, {"L--", "L--"}},
      {"a release of a button not held", {Release(Button::kRight)}, {"---"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Polls(c.events), c.polls) << c.what;
}

TEST(Pointer, TheCellOfAClickIsWhereItWasPressed) {
  Pointer pointer;
  EXPECT_EQ(pointer.Report().row, 13) << "a mouse driver starts in the middle of the screen";
  EXPECT_EQ(pointer.Report().col, 41);
  pointer.Apply(Press(Button::kLeft, 12, 58));
  pointer.Apply(Motion(20, 5));
  // This queues behind the waiting motion, so the single poll below applies both.
  pointer.Apply(Release(Button::kLeft, 20, 5));
  EXPECT_EQ(pointer.Report().row, 12);
  EXPECT_EQ(pointer.Report().col, 58);
  pointer.Polled();
  EXPECT_FALSE(pointer.Report().left);
  EXPECT_EQ(pointer.Report().row, 20);
  EXPECT_EQ(pointer.Report().col, 5);
}

TEST(Pointer, LettingGoDropsWhatWaits) {
  Pointer pointer;
  pointer.Apply(Press(Button::kLeft));
  pointer.Apply(Release(Button::kLeft));
  // The right button has no unseen change, but reports keep their order, so this press waits
  // behind the left release.
  pointer.Apply(Press(Button::kRight));
  pointer.LetGo();
  EXPECT_EQ(Held(pointer.Report()), "---");
  EXPECT_FALSE(pointer.Waiting());
  EXPECT_EQ(pointer.Report().row, 12) << "the pointer stays where it is";
}

TEST(Pointer, AFloodOfClicksDoesNotPileUp) {
  Pointer pointer;
  for (int i = 0; i < 10000; ++i) {
    pointer.Apply(Press(Button::kLeft));
    pointer.Apply(Release(Button::kLeft));
  }
  int polls = 0;
  // Past 64 waiting reports, each Apply forces the front one through, so 64 remain here and each
  // poll applies one. Without that limit 19,999 would wait.
  for (; pointer.Waiting(); ++polls) pointer.Polled();
  EXPECT_LE(polls, 100);
  // Forced reports are applied in order, not dropped, so the last release still takes effect.
  EXPECT_FALSE(pointer.Report().left);
}

}  // namespace
}  // namespace console
