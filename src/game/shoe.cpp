// The shoe: shuffle, burn and dealing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/game.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

constexpr int kFullDeck = 52;
constexpr int kLeftPileCol = 8;
constexpr int kRightPileCol = 20;  // also the place of the burnt card
constexpr int kShoeStatusCol = 28;
constexpr int kDealingCol = 30;
const std::string kDealingText = "Dealing cards...";
const std::string kRefillText = "Shuffling the discards...";

// The hand that a deal target names, with its count.
struct HandRef {
  CardArray* cards;
  int* count;
};

HandRef HandOf(Game& g, int target) {
  if (target == 1) return {&g.Hand1Cards, &g.Hand1CardCount};
  if (target == 2) return {&g.Hand2Cards, &g.Hand2CardCount};
  return {&g.DealerCards, &g.DealerCardCount};
}

// Moves the top card of the shoe to the hand named by `target`; false when
// the shoe holds none.
bool MoveTopCard(Game& g, int target) {
  HandRef hand = HandOf(g, target);
  if (g.DeckCount < 1 || *hand.count >= kFullDeck) return false;
  ++*hand.count;
  (*hand.cards)[*hand.count] = g.Deck[g.DeckCount];
  g.Deck[g.DeckCount] = 0;
  --g.DeckCount;
  return true;
}

}  // namespace

int Game::RandomPick() {
  // Random() is k / 2^24, so floor(Random() * span) is (k * span) >> 24, with
  // no rounding on the way.
  const std::int64_t span = static_cast<std::int64_t>(RandHigh) - RandLow + 1;
  if (span > 0) return static_cast<int>((console_.RandomBits() * span) >> 24) + RandLow;
  const double pick = std::floor(static_cast<double>(console_.Random()) * (RandHigh - RandLow + 1) + RandLow);
  return std::clamp(static_cast<int>(pick), RandLow, std::max(RandLow, RandHigh));
}

void Game::Shuffle() {
  HideMouseCursor();
  console_.SetColor(kGreen, kGreen);
  for (int row = kShoeTopRow; row <= kShoeTopRow + 2; ++row) PrintAt(row, 1, Blanks(79));
  console_.SetColor(kWhite, kGreen);
  SayAt(kShoeRow, kShoeStatusCol, "Shuffling cards...");

  Deck.fill(0);
  BurnPile.fill(0);  // the taken flags while the shoe fills
  RandLow = 1;
  RandHigh = kFullDeck;
  DeckCount = 0;
  BurnCount = 0;

  for (int row = kShoeTopRow; row <= kShoeTopRow + 2; ++row) {
    console_.SetColor(kWhite, CardBackColor);
    PrintAt(row, kLeftPileCol, BackPattern);
    console_.SetColor(kLightGrey, kGreen);
    PrintAt(row, kShoePileCol, SolidBlock5);
    console_.SetColor(kWhite, CardBackColor);
    PrintAt(row, kRightPileCol, BackPattern);
  }

  while (DeckCount < kFullDeck) {
    const int card = RandomPick();
    if (BurnPile[card] != 0) continue;
    Deck[++DeckCount] = card;
    BurnPile[card] = -1;
    ShuffleFrame();
  }
  console_.Pause(PauseSeconds);

  console_.SetColor(kGreen, kGreen);
  console_.BlankRows(kShoeTopRow, kShoeTopRow + 2);
  for (int row = kShoeTopRow; row <= kShoeTopRow + 2; ++row) {
    console_.SetColor(kWhite, CardBackColor);
    PrintAt(row, kShoePileCol, BackPattern);
    console_.SetColor(kLightGrey, kGreen);
    PrintAt(row, kRightPileCol, SolidBlock5);
  }
  BurnCard();
  ShowMouseCursor();
}

void Game::ShuffleFrame() {
  const bool fromLeft = DeckCount % 2 == 1;
  const std::string_view pattern = BackPattern;
  auto back = [this](int col, std::string_view part) {
    console_.SetColor(kWhite, CardBackColor);
    PrintAt(kShoeTopRow, col, part);
  };
  auto moving = [this, pattern](int col) {
    console_.SetColor(kWhite, kMagenta);
    PrintAt(kShoeTopRow, col, pattern);
  };
  auto cloth = [this](int col) {
    console_.SetColor(kGreen, kGreen);
    PrintAt(kShoeTopRow, col, " ");
  };

  RiffleFrames& kept = riffleFrames_;
  if (kept.backColor != CardBackColor || kept.pattern != BackPattern) {
    kept.backColor = CardBackColor;
    kept.pattern = BackPattern;
    kept.frames.fill({});
  }

  // Seven frames: the card slides off its pile onto the shoe pile, and the
  // pile shows whole again beneath it.
  for (int frame = 1; frame <= 7; ++frame) {
    const size_t slot = static_cast<size_t>((fromLeft ? 0 : 7) + frame - 1);
    RiffleFrames::Frame& picture = kept.frames[slot];
    if (picture.length == 0) {  // not drawn yet
      const int shown = std::min(frame, 5);  // pile characters shown
      if (fromLeft) {
        back(kLeftPileCol, pattern.substr(0, shown));
        if (frame >= 6) cloth(kShoePileCol - 1);
        if (frame <= 6) moving(kLeftPileCol + frame);
        else back(kShoePileCol, pattern);
      } else {
        if (frame <= 6) moving(kRightPileCol - frame);
        else back(kShoePileCol, pattern);
        if (frame >= 6) cloth(kShoePileCol + 5);
        back(kRightPileCol + 5 - shown, pattern.substr(5 - shown));
      }
      picture.first = fromLeft ? kLeftPileCol : frame <= 6 ? kRightPileCol - frame : kShoePileCol;
      const int last = fromLeft ? (frame <= 6 ? kLeftPileCol + frame : kShoePileCol) + 4 : kRightPileCol + 4;
      picture.length = last - picture.first + 1;
      // As the last print of the frame leaves them.
      picture.lastBackground = fromLeft && frame <= 6 ? kMagenta : CardBackColor;
      const console::Screen& screen = console_.GetScreen();
      for (int col = picture.first; col <= last; ++col)
        picture.cells[static_cast<size_t>(col - picture.first)] = screen.At(kShoeTopRow, col);
    }
    // The frame covers its columns whole, so the rows below show the same.
    console_.PutCells(kShoeTopRow, picture.first, picture.cells.data(), picture.length, 3);
    console_.SetColor(kWhite, picture.lastBackground);
    console_.MoveCursor(kShoeTopRow + 2, picture.first + picture.length);
    console_.AnimationFrame(console::Pace::kShuffle);
  }

  // The last card of a pile leaves its place empty.
  const int usedUpCol = DeckCount == 51 ? kLeftPileCol : DeckCount == 52 ? kShoePileCol + 5 : 0;
  if (usedUpCol != 0) {
    console_.SetColor(kGreen, kGreen);
    for (int row = kShoeTopRow; row <= kShoeTopRow + 2; ++row) PrintAt(row, usedUpCol, "      ");
  }
}

void Game::BurnCard() {
  RandLow = 1;
  RandHigh = DeckCount;
  BurnPile.fill(0);
  BurnCount = 0;
  // The burnt card is never an ace, a ten or a face card.
  do {
    RandIndex = RandomPick();
    DecodeCard(Deck[RandIndex]);
  } while (CardRank == 1 || CardRank > 9);
  BurnPile[++BurnCount] = Deck[RandIndex];
  for (int pos = RandIndex; pos < DeckCount; ++pos) Deck[pos] = Deck[pos + 1];
  Deck[kFullDeck] = 0;
  DeckCount = kFullDeck - 1;

  const int labelColor = (CardSuit == 1 || CardSuit == 3) ? kRed : kBlack;
  console_.SetColor(kWhite, kGreen);
  SayAt(kShoeRow, kShoeStatusCol, "I burn the ");
  console_.SetColor(labelColor, kGreen);
  // Heard as its words, seen as its label.
  std::string& words = MessageRoom();
  words.clear();
  AppendCardWords(words, BurnPile[BurnCount]);
  console_.Say(words);
  console_.PrintText(CardText);
  console_.SetColor(labelColor, kLightGrey);
  PrintAt(kShoeTopRow, kRightPileCol, CardText);
  PrintAt(kShoeTopRow + 2, kRightPileCol + 3, CardText);
  console_.Pause(PauseSeconds);

  // The burnt card and the announcement go; the pile and counters stay.
  DrawShoeBand();
  DescribeShoe();
}

bool Game::RefillShoeIfEmpty() {
  if (DeckCount > 0) return false;
  // Every card that is not on the table goes back into the shoe: the
  // discards of earlier deals and the burnt card.
  CardArray onTable{};
  for (auto [cards, count] : {std::pair{&DealerCards, DealerCardCount}, std::pair{&Hand1Cards, Hand1CardCount},
                              std::pair{&Hand2Cards, Hand2CardCount}}) {
    for (int i = 1; i <= count; ++i)
      if ((*cards)[i] >= 1 && (*cards)[i] <= kFullDeck) onTable[(*cards)[i]] = 1;
  }
  Deck.fill(0);
  DeckCount = 0;
  for (int card = 1; card <= kFullDeck; ++card)
    if (!onTable[card]) Deck[++DeckCount] = card;
  // Mixed in random order, one position at a time from the top down.
  for (int pos = DeckCount; pos > 1; --pos) {
    RandLow = 1;
    RandHigh = pos;
    std::swap(Deck[pos], Deck[RandomPick()]);
  }
  BurnPile.fill(0);
  BurnCount = 0;

  console_.SetColor(kWhite, kGreen);
  SayAt(kShoeRow, kShoeStatusCol, kRefillText);
  console_.Pause(PauseSeconds);
  DrawShoeBand();
  DescribeShoe();
  return true;
}

void Game::OpeningDeal() {
  HideMouseCursor();
  console_.SetColor(kWhite, kGreen);
  SayAt(kShoeRow, kDealingCol, kDealingText);
  PrintAt(kShoeRow, kDeckLabelCol, "Deck");
  PrintAt(kShoeRow, kBurnLabelCol, "Burn");

  DealerTotal = Hand1Total = Hand2Total = 0;
  PairFlag = false;
  DealerCardCount = Hand1CardCount = Hand2CardCount = 0;
  DealerCards.fill(0);
  Hand1Cards.fill(0);
  Hand2Cards.fill(0);
  SplitFlag = false;

  // Hand 1, the dealer's hole card, Hand 1, the dealer's face-up card.
  for (int round = 0; round < 2; ++round) {
    for (int target : {1, 0}) {
      if (RefillShoeIfEmpty()) {
        console_.SetColor(kWhite, kGreen);
        PrintAt(kShoeRow, kDealingCol, kDealingText);
      }
      DealTarget = target;
      if (MoveTopCard(*this, target)) DrawCard();
    }
  }

  HoleCardShown = false;
  UpdateTotals();
  DescribeHand(1);
  DescribeHand(0);
  DescribeShoe();
  console_.Pause(PauseSeconds);
  console_.SetColor(kWhite, kGreen);
  PrintAt(kShoeRow, kDealingCol, Blanks(static_cast<int>(kDealingText.size())));
  ShowMouseCursor();
}

void Game::DealCard() {
  if (DealTarget < 0 || DealTarget > 2) return;
  RefillShoeIfEmpty();
  if (!MoveTopCard(*this, DealTarget)) return;
  DrawCard();
  UpdateTotals();
  DescribeHand(DealTarget);
  DescribeShoe();
  console_.Pause(PauseSeconds);
}

}  // namespace game
