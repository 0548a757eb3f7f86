#pragma once
// How much the setup fields take, so that every text of the game stays on
// its line.

namespace game {

// The longest messages start with the name and fill the 78 columns of the
// message area: a name of 20 characters followed by " has 5 cards under 21
// and wins $", an amount of 14 cells ("-1.234568E+07 ") and "on Hand 1...".
// The same name leaves room for " - Hand 1" before the counts at column 35
// and for the player's money at the end of row 25.
inline constexpr int kNameLimit = 20;

// Six digits: the two bankrolls together stay below two million, every
// amount a game can reach (a won split with both hands doubled is four
// times a bet) stays below ten million and prints in plain digits, and
// whole dollars add up exactly in a single-precision real.
inline constexpr int kBankrollDigits = 6;

}  // namespace game
