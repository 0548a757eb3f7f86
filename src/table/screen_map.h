#pragma once
// Where everything lies on the table, and its colours.

namespace table {

// Colours of the standard text palette.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightCyan = 11;
inline constexpr int kWhite = 15;
inline constexpr int kBlinkLightGrey = 23;
inline constexpr int kBlinkLightCyan = 27;

// Rows.
inline constexpr int kDealerRow = 1;       // "Dealer", its count
inline constexpr int kDealerCardRow = 2;   // rows 2 to 4
inline constexpr int kDealerMarkerRow = 3;
inline constexpr int kShoeTopRow = 6;      // the shoe band, rows 6 to 8
inline constexpr int kShoeRow = 7;         // "Deck", "Burn" and the shoe texts
inline constexpr int kHand1Row = 10;
inline constexpr int kHand1CardRow = 11;   // rows 11 to 13
inline constexpr int kHand1MarkerRow = 12;
inline constexpr int kHand2Row = 14;
inline constexpr int kHand2CardRow = 15;   // rows 15 to 17
inline constexpr int kHand2MarkerRow = 16;
inline constexpr int kFrameTopRow = 18;
inline constexpr int kMessageRow = 19;     // first message line
inline constexpr int kMessageLine = 21;    // the line of commands' answers
inline constexpr int kMessageRow22 = 22;
inline constexpr int kMessageRow23 = 23;
inline constexpr int kFrameBottomRow = 24;
inline constexpr int kMoneyRow = 25;

// Columns.
inline constexpr int kCountCol = 35;       // "Count =", the markers
inline constexpr int kMarkerWidth = 11;    // a turn marker and the blanks that erase it
inline constexpr int kTotalCol = 42;
inline constexpr int kBetCol = 65;
inline constexpr int kTitleCol = 36;       // the message title on row 18
inline constexpr int kMessageCol = 2;
inline constexpr int kMessageLastCol = 79;  // the message area ends here, inside the frame
inline constexpr int kPlayerMoneyCol = 40;
inline constexpr int kShoePileCol = 14;
inline constexpr int kDeckLabelCol = 6;
inline constexpr int kDeckCountCol = 10;
inline constexpr int kBurnLabelCol = 20;
inline constexpr int kBurnCountCol = 24;

// The n-th card of a hand starts at this column.
constexpr int CardColumn(int n) { return 6 * n - 4; }

}  // namespace table
