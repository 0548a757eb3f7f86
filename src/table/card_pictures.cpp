// Card pictures: the newest card of a hand, travelling from the shoe pile.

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

}  // namespace

void Game::DrawCardFace(int top, int col) {
  console_.SetColor(kLightGrey, kGreen);
  for (int row = top; row < top + 3; ++row) PrintAt(row, col, SolidBlock5);
  console_.SetColor(LabelColor(CardSuit), kLightGrey);
  PrintAt(top, col, CardText);
  // The bottom label ends in the card's last column; a ten's is one wider.
  PrintAt(top + 2, col + (CardRank == 10 ? 2 : 3), CardText);
}

void Game::DrawCardTravel(int top, int col) {
  const bool dealer = top == kDealerCardRow;
  console_.SetColor(kWhite, kMagenta);
  for (int frame = 0; frame < 3; ++frame) PrintAt(PileRow(dealer, frame), kShoePileCol, BackPattern);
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
      for (int k = 0; k < frame; ++k) PrintAt(dealer ? top + 2 - k : top + k, col, SolidBlock5);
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
  for (int frame = 0; frame < 3; ++frame) PrintAt(PileRow(true, frame), kShoePileCol, BackPattern);
  console_.AnimationFrame(console::Pace::kCardTravel);
  for (int frame = 0; frame < 3; ++frame) {
    console_.SetColor(kWhite, CardBackColor);
    PrintAt(PileRow(true, frame), kShoePileCol, BackPattern);
    console_.SetColor(kWhite, kMagenta);
    PrintAt(PileRow(true, frame) - 4, col, BackPattern);
    console_.AnimationFrame(console::Pace::kCardTravel);
  }
  console_.SetColor(kWhite, CardBackColor);
  for (int row = top + 2; row >= top; --row) PrintAt(row, col, BackPattern);
  console_.AnimationFrame(console::Pace::kCardTravel);
}

}  // namespace game
