// Blinking text on a console that takes virtual-terminal output: shown and
// hidden by the game's own timer, never left to the console's SGR 5.

#include "terminals/windows/blinking_ansi_screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace console {
namespace {

// Every parameter of the colour codes (ESC [ ... m) in `out`.
std::set<std::string> SgrParameters(const std::string& out) {
  std::set<std::string> found;
  for (size_t at = out.find("\033["); at != std::string::npos; at = out.find("\033[", at + 1)) {
    const size_t end = out.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || out[end] != 'm') continue;
    std::string body = out.substr(at + 2, end - at - 2) + ";";
    for (size_t from = 0, semi; (semi = body.find(';', from)) != std::string::npos; from = semi + 1)
      found.insert(body.substr(from, semi - from));
  }
  return found;
}

TEST(BlinkingAnsiScreen, BlinkingTextIsShownAndHiddenOnTheGamesOwnTimer) {
  Screen screen;
  screen.PutRun(12, 40, "<- Hand 1", 9, 15 | kBlinkBit, 2);
  screen.PutRun(19, 2, "Wyn", 3, 15, 2);
  const double shown = kBlinkPhaseSeconds * 0.5;
  const double hidden = kBlinkPhaseSeconds * 1.5;

  const struct {
    const char* what;
    double at;
    bool changed;
    bool arrowShown;
  } steps[] = {
      {"the first frame, in the light half", shown, true, true},
      {"the same half again: nothing to send", shown + 0.1, false, true},
      {"the dark half", hidden, true, false},
      {"the light half of the next blink", hidden + kBlinkPhaseSeconds, true, true},
  };
  BlinkingAnsiScreen ansi(true, ColourForm::kSixteen);
  for (const auto& step : steps) {
    std::string out;
    EXPECT_EQ(ansi.Update(screen, step.at, out), step.changed) << step.what;
    EXPECT_TRUE(ansi.Blinking()) << step.what;
    EXPECT_EQ(SgrParameters(out).count("5"), 0u) << step.what << ": " << out;
    if (!step.changed) continue;
    EXPECT_EQ(out.find("<- Hand 1") != std::string::npos, step.arrowShown) << step.what << ": " << out;
    // The name does not blink: it is written with the first frame only.
    EXPECT_EQ(out.find("Wyn") != std::string::npos, step.at == shown) << step.what;
  }

  // Nothing blinks: the game need not wake for the blink.
  screen.PutRun(12, 40, "         ", 9, 15, 2);
  std::string out;
  EXPECT_TRUE(ansi.Update(screen, hidden, out));
  EXPECT_FALSE(ansi.Blinking());

  // Written again in full after something else wrote to the console.
  ansi.Forget();
  out.clear();
  EXPECT_TRUE(ansi.Update(screen, hidden, out));
  EXPECT_NE(out.find("Wyn"), std::string::npos);
}

TEST(BlinkingAnsiScreen, TheBlinksTurnsComeAtThePcsPace) {
  const struct {
    double now;
    bool hidden;
    double next;
  } cases[] = {
      {0.0, false, kBlinkPhaseSeconds},
      {kBlinkPhaseSeconds * 0.5, false, kBlinkPhaseSeconds},
      {kBlinkPhaseSeconds * 1.5, true, kBlinkPhaseSeconds * 2},
      {kBlinkPhaseSeconds * 2.5, false, kBlinkPhaseSeconds * 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlinkHidden(c.now), c.hidden) << c.now;
    EXPECT_NEAR(NextBlinkTurn(c.now), c.next, 1e-9) << c.now;
  }
}

}  // namespace
}  // namespace console
