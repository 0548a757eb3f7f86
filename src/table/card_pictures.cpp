// Card pictures: the newest card of a hand, travelling from the shoe pile.

#include "game/game.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

constexpr int kCardWidth = 5;

int LabelColor(int suit) { return (suit == 1 || suit == 3) ? kRed : kBlack; }

}  // namespace

void Game::DrawCardFace(int top, int col) {
  console_.SetColor(kLightGrey, kGreen);
  for (int row = top; row < top + 3; ++row) PrintAt(row, col, SolidBlock5);
  console_.SetColor(LabelColor(CardSuit), kLightGrey);
  PrintAt(top, col, CardText);
  // The bottom label ends in the card's last column; a ten's is one wider.
  PrintAt(top + 2, col + (CardRank == 10 ? 2 : 3), CardText);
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
  const bool dealer = top == kDealerCardRow;

  // The pile row nearest the hand lights up last and comes back last.
  const int pileRows[3] = {dealer ? 8 : 6, 7, dealer ? 6 : 8};
  auto flashPile = [&] {
    console_.SetColor(kWhite, kMagenta);
    for (int row : pileRows) PrintAt(row, kShoePileCol, BackPattern);
    console_.AnimationFrame(console::Pace::kCardTravel);
  };
  auto restorePileRow = [&](int frame) {
    console_.SetColor(kWhite, CardBackColor);
    PrintAt(pileRows[frame], kShoePileCol, BackPattern);
  };

  if (dealer && count == 1) {
    // The hole card travels up face down and stays face down.
    flashPile();
    for (int frame = 0; frame < 3; ++frame) {
      restorePileRow(frame);
      console_.SetColor(kWhite, kMagenta);
      PrintAt(pileRows[frame] - 4, col, BackPattern);
      console_.AnimationFrame(console::Pace::kCardTravel);
    }
    console_.SetColor(kWhite, CardBackColor);
    for (int row = top + 2; row >= top; --row) PrintAt(row, col, BackPattern);
    console_.AnimationFrame(console::Pace::kCardTravel);
    return;
  }

  DecodeCard((*cards)[count]);
  flashPile();
  // The card is built up row by row, its label on the leading edge.
  for (int frame = 1; frame <= 3; ++frame) {
    restorePileRow(frame - 1);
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

}  // namespace game
