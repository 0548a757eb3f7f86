#pragma once
// Whether the terminal draws the frame and suit characters one cell wide, as
// the table needs. They are East Asian "ambiguous" characters: a CJK setting
// (mlterm in a Japanese locale, xterm -cjk_width) draws them two cells wide,
// and then every suit pushes its line on and the frames overflow, so such a
// terminal gets the ASCII shapes instead. Part of the curses backend.

#include <string>
#include <string_view>
#include <vector>

namespace console {

// What the terminal sent while it was asked: the cursor positions it
// reported (ESC [ row ; col R), and everything else, which the player typed
// meanwhile and which the game still reads.
struct ProbeAnswers {
  struct Position {
    int row, col;
  };
  std::vector<Position> positions;
  std::string typed;
  std::string partial;  // a sequence begun and not yet ended

  void Take(std::string_view bytes);
  // Nothing more comes: a sequence begun is the player's.
  void End();
};

// True when a character between two reports on the same row took two cells.
bool DrawnWide(const std::vector<ProbeAnswers::Position>& positions);

// Prints a frame and a suit character where the cursor is, with a question
// for the cursor's position before and after each, and erases them; waits
// at most `waitMs` for the answers (a terminal that does not answer counts
// as narrow). What the player typed meanwhile is added to `typed`.
bool AmbiguousDrawnWide(int waitMs, std::string& typed);

}  // namespace console
