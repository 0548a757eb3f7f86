#pragma once
// The game's single-precision number format and its number parser.

#include <string>
#include <string_view>

namespace console {

// " 500", "-25", " 12.5", " .5", " 0", " 1.234568E+07": a leading space for
// zero or more (a minus sign below), seven significant digits at most, no
// trailing zeros and no leading zero before the point.
std::string NumberText(float value);

// Room for a whole amount's text with its trailing space.
using WholeNumberBuffer = char[12];
// PrintNumber's text (NumberText and one trailing space) of a whole amount
// below ten million, written into `buffer` without building a string; empty
// for every other value.
std::string_view WholeNumberText(float value, WholeNumberBuffer& buffer);
// PrintNumber's text of any value: a whole amount's in `buffer`, any other
// kept in `room`.
std::string_view PrintedNumberText(float value, WholeNumberBuffer& buffer, std::string& room);

// Leading blanks, an optional sign, digits, an optional point with digits
// and an optional exponent; stops at the first character that does not fit.
// "12abc" gives 12, "abc" and "" give 0.
float ParseNumber(std::string_view text);

// Halves go to the even neighbour, wherever a real becomes a whole number.
int RoundHalfEven(double value);

}  // namespace console
