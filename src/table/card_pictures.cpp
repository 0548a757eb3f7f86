// Card pictures: the newest card of a hand, travelling from the shoe pile.

#include <string_view>

#include "game/game.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

constexpr int kCardWidth = 5;

int LabelColor(int suit) { return (suit == 1 || suit == 3) ? kRed : kBlack; }

// The shoe pile's rows in the order they flash back: the row nearest the
// hand comes back last.
int PileRow(bool dealer, int step) { return dealer ? kShoeTopRow + 2 - step : kShoeTopRow + step; }

// `text` at `col` of every row from `first` to `last`, upward or downward, in
// the current colour: printed once and copied onto the other rows, and the
// print position left as the last row's print leaves it.
void PrintOnRows(Game& g, int first, int last, int col, std::string_view text) {
  const int step = last >= first ? 1 : -1;
  if (col + static_cast<int>(text.size()) - 1 > console::kCols) {
    for (int row = first; row != last + step; row += step) g.PrintAt(row, col, text);
    return;
  }
  g.PrintAt(last, col, text);
  for (int row = first; row != last; row += step) g.Con().CopyCells(last, row, col, static_cast<int>(text.size()));
}

}  // namespace

void Game::DrawCardFace(int top, int col) {
  console_.SetColor(kLightGrey, kGreen);
  PrintOnRows(*this, top, top + 2, col, SolidBlock5);
  console_.SetColor(LabelColor(CardSuit), kLightGrey);
  PrintAt(top, col, CardText);
  // The bottom label ends in the card's last column; a ten's is one wider.
  PrintAt(top + 2, col + (CardRank == 10 ? 2 : 3), CardText);
}

void Game::DrawCardTravel(int top, int col) {
  const bool dealer = top == kDealerCardRow;
  console_.SetColor(kWhite, kMagenta);
  PrintOnRows(*this, PileRow(dealer, 0), PileRow(dealer, 2), kShoePileCol, BackPattern);
  console_.AnimationFrame(console::Pace::kCardTravel);
  // The card is built up row by row, its label on the leading edge.
  for (int frame = 1; frame <= 3; ++frame) {
    console_.SetColor(kWhite, CardBackColor);
    PrintAt(PileRow(dealer, frame - 1), kShoePileCol, BackPattern);
    if (frame == 3) {
      DrawCardFace(top, col);
    } else {
      const int newest = dealer ? top + 3 - frame : top + frame - 1;
      console_.SetColor(kLightGrey, kGreen);
      PrintOnRows(*this, dealer ? top + 2 : top, newest, col, SolidBlock5);
      console_.SetColor(LabelColor(CardSuit), kLightGrey);
      PrintAt(newest, col, CardText);
    }
    console_.AnimationFrame(console::Pace::kCardTravel);
  }
}

void Game::DrawCard() {
  int top = kDealerCardRow;
  const CardArray* cards = &DealerCards;
  int count = DealerCardCount;
  if (DealTarget == 1) {
    top = kHand1CardRow, cards = &Hand1Cards, count = Hand1CardCount;
  } else if (DealTarget == 2) {
    top = kHand2CardRow, cards = &Hand2Cards, count = Hand2CardCount;
  }
  const int col = CardColumn(count);
  // A slot that is not on the table is not drawn.
  if (count < 1 || col + kCardWidth - 1 > console::kCols) return;

  if (top != kDealerCardRow || count > 1) {
    DecodeCard((*cards)[count]);
    DrawCardTravel(top, col);
    return;
  }

  // The hole card travels up face down and stays face down.
  console_.SetColor(kWhite, kMagenta);
  PrintOnRows(*this, PileRow(true, 0), PileRow(true, 2), kShoePileCol, BackPattern);
  console_.AnimationFrame(console::Pace::kCardTravel);
  for (int frame = 0; frame < 3; ++frame) {
    console_.SetColor(kWhite, CardBackColor);
    PrintAt(PileRow(true, frame), kShoePileCol, BackPattern);
    console_.SetColor(kWhite, kMagenta);
    PrintAt(PileRow(true, frame) - 4, col, BackPattern);
    console_.AnimationFrame(console::Pace::kCardTravel);
  }
  console_.SetColor(kWhite, CardBackColor);
  PrintOnRows(*this, top + 2, top, col, BackPattern);
  console_.AnimationFrame(console::Pace::kCardTravel);
}

}  // namespace game
