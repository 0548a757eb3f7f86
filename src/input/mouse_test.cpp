#include <gtest/gtest.h>

#include "test_support.h"

using namespace testing_support;

namespace {

struct MouseGame : TestGame {
  MouseGame() {
    vt.SetMouseAvailable(true);
    game.MouseActive = true;
  }
  // The pointer stands at (row, col) with these buttons held, now.
  void Hold(int row, int col, bool left, bool right = false, bool middle = false) {
    vt.Mouse(row, col, left, right, middle, 0);
    vt.KeyWaiting();  // delivers what is due
  }
};

TEST(PollMouse, TheButtonTable) {
  const struct {
    bool left, right, middle;
    int button;
  } cases[] = {
      {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
      {false, false, true, 3},  {true, true, false, 3},  {true, false, true, 3},
      {false, true, true, 3},   {true, true, true, 3},
  };
  for (const auto& c : cases) {
    MouseGame t;
    t.Hold(5, 9, c.left, c.right, c.middle);
    t.game.PollMouse();
    EXPECT_EQ(t.game.MouseButton, c.button) << c.left << c.right << c.middle;
    EXPECT_EQ(t.game.MouseRow, 5);
    EXPECT_EQ(t.game.MouseCol, 9);
  }
}

TEST(PollMouse, TheCornerCells) {
  MouseGame t;
  t.Hold(1, 1, false);
  t.game.PollMouse();
  EXPECT_EQ(t.game.MouseRow, 1);
  EXPECT_EQ(t.game.MouseCol, 1);
  t.Hold(25, 80, true);
  t.game.PollMouse();
  EXPECT_EQ(t.game.MouseRow, 25);
  EXPECT_EQ(t.game.MouseCol, 80);
}

TEST(PollMouse, WithoutTheMouseNothingChanges) {
  MouseGame t;
  t.game.MouseActive = false;
  t.Hold(3, 4, true, true);
  t.game.MouseButton = 0;
  t.game.MouseRow = 7;
  t.game.PollMouse();
  EXPECT_EQ(t.game.MouseButton, 0);
  EXPECT_EQ(t.game.MouseRow, 7);
}

// A loop that waits for a held button to be let go ends on the release,
// without waiting for any more input.
TEST(PollMouse, AReleaseIsSeenByThePollThatWaitedForIt) {
  MouseGame t;
  t.Hold(12, 50, true);
  t.vt.Mouse(12, 50, false);
  int polls = 0;
  do {
    t.game.PollMouse();
    ASSERT_LT(++polls, 1000);
  } while (t.game.MouseButton == 1);
  EXPECT_TRUE(t.vt.ScriptDone());
  EXPECT_EQ(t.vt.Now(), 20.0);
}

// A key that ends an input loop's wait is acted on at once: the mouse poll
// of the same pass does not wait for more input.
TEST(PollMouse, AKeyOfTheSamePassIsInput) {
  for (int extraPolls : {0, 1}) {
    MouseGame t;
    for (int i = 0; i < extraPolls; ++i) t.game.PollKey();
    t.vt.Key("a");
    do {
      t.game.Key.clear();
      t.game.PollKey();
      t.game.PollMouse();
    } while (t.game.Key.empty());
    EXPECT_EQ(t.game.Key, "a");
  }
}

TEST(MouseCursor, HideAndShowNeverNest) {
  const struct {
    std::initializer_list<bool> calls;  // true shows, false hides
    bool shown;
  } cases[] = {
      {{false, false, true}, true},
      {{true, true, false}, false},
      {{true, false, false, true}, true},
  };
  for (const auto& c : cases) {
    MouseGame t;
    for (bool show : c.calls) show ? t.game.ShowMouseCursor() : t.game.HideMouseCursor();
    EXPECT_EQ(t.console.GetScreen().PointerShown(), c.shown);
    EXPECT_EQ(t.mouse.CursorShown(), c.shown);
  }
}

TEST(MouseCursor, ThePointerInvertsItsCellAndFollowsThePolls) {
  MouseGame t;
  t.console.SetColor(15, 2);
  t.game.PrintAt(4, 10, "AB");
  t.Hold(4, 10, false);
  t.game.ShowMouseCursor();
  const console::Screen& screen = t.console.GetScreen();
  EXPECT_EQ(screen.Visible(4, 10).fg, 15 ^ 7);
  EXPECT_EQ(screen.Visible(4, 10).bg, 2 ^ 7);
  EXPECT_EQ(screen.At(4, 10).fg, 15) << "the cell itself keeps its colours";
  t.Hold(4, 11, false);
  t.game.PollMouse();
  EXPECT_EQ(screen.Visible(4, 10).fg, 15);
  EXPECT_EQ(screen.Visible(4, 11).bg, 2 ^ 7);
  t.game.HideMouseCursor();
  EXPECT_EQ(screen.Visible(4, 11).bg, 2);
}

TEST(MouseCursor, WithoutTheMouseShowDoesNothing) {
  MouseGame t;
  t.game.MouseActive = false;
  t.game.ShowMouseCursor();
  EXPECT_FALSE(t.console.GetScreen().PointerShown());
}

}  // namespace
