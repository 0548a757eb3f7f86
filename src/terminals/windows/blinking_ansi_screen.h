#pragma once
// The table for a console that takes virtual-terminal output. Consoles
// differ in SGR 5 (Windows Terminal blinks at its own pace, older consoles
// not at all), so blinking text is shown and hidden on the game's own
// timer, at the PC's pace, as the classic console's cells are. Free of
// windows.h, so that it is tested on every machine.

#include <cmath>
#include <string>

#include "console/screen.h"
#include "terminals/ansi_screen.h"

namespace console {

// The PC's blinking text shows, then hides, this long each (16 frames of
// its 70 Hz text mode).
inline constexpr double kBlinkPhaseSeconds = 16.0 / 70.0;

// Whether blinking text is in its dark half at `now` (seconds).
inline bool BlinkHidden(double now) { return std::fmod(now, 2 * kBlinkPhaseSeconds) >= kBlinkPhaseSeconds; }

// The moment after `now` the blink turns.
inline double NextBlinkTurn(double now) { return (std::floor(now / kBlinkPhaseSeconds) + 1) * kBlinkPhaseSeconds; }

class BlinkingAnsiScreen {
 public:
  BlinkingAnsiScreen(bool utf8, ColourForm form) : ansi_(utf8, form, false) { Forget(); }

  // Appends to `out` what turns the console from what it shows into
  // `screen` at the blink's phase at `now`; false when nothing changed.
  bool Update(const Screen& screen, double now, std::string& out);
  // Whether the last screen had blinking text: only then the game wakes
  // for the blink.
  bool Blinking() const { return blinking_; }
  // Something else wrote to the console: everything is written again.
  void Forget();

 private:
  AnsiScreen ansi_;
  AnsiScreen::Cells shown_{};
  Screen phased_;  // the screen as it shows at the blink's phase
  bool blinking_ = false;
};

}  // namespace console
