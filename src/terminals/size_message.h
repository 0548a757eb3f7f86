#pragma once
// The message of a window smaller than the table.

#include <string>
#include <vector>

namespace console {

// The lines of the message shown while the window (`cols` by `rows`) is
// smaller than the table: the size the game needs and the way out (Q) at
// any size, the window's own size and whole sentences where they fit. No
// line is longer than the window, and there are no more lines than rows
// (but one, at one row, whatever its width).
std::vector<std::string> SizeMessageLines(int cols, int rows);

}  // namespace console
