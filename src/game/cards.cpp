// Card numbers, their decoding, and the hand totals.

#include "console/number_format.h"
#include "game/game.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

// The rank texts from 2 to the king.
constexpr std::string_view kRankTexts[] = {"", "", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

bool IsUnmarkedAce(int card) { return card == 1 || card == 14 || card == 27 || card == 40; }

}  // namespace

void Game::DecodeCard(int card) {
  if (card > 0 && card < 14) {
    CardSuit = 1, SuitText = SuitGlyph3, CardRank = card;
  } else if (card > 13 && card < 27) {
    CardSuit = 2, SuitText = SuitGlyph5, CardRank = card - 13;
  } else if (card > 26 && card < 40) {
    CardSuit = 3, SuitText = SuitGlyph4, CardRank = card - 26;
  } else if (card > 39 && card < 53) {
    CardSuit = 4, SuitText = SuitGlyph6, CardRank = card - 39;
  } else if (card == -1) {
    CardSuit = 1, SuitText = SuitGlyph3, CardRank = -1;
  } else if (card == -14) {
    CardSuit = 2, SuitText = SuitGlyph5, CardRank = -1;
  } else if (card == -27) {
    CardSuit = 3, SuitText = SuitGlyph4, CardRank = -1;
  } else if (card == -40) {
    CardSuit = 4, SuitText = SuitGlyph6, CardRank = -1;
  }
  // Anything else leaves the previous card's suit and rank in place.
  if (CardRank == 1 || CardRank == -1) RankText = "A";
  else if (CardRank >= 2 && CardRank <= 13) RankText = kRankTexts[CardRank];
  else RankText = console::NumberText(static_cast<float>(CardRank)).substr(1);
  CardText.assign(SuitText).append(RankText);
}

namespace {

// The value a card adds to a running sum.
int CardValue(int rank, int runningSum) {
  if (rank >= 10) return 10;
  if (rank >= 2) return rank;
  if (rank == -1) return 1;
  return runningSum + 11 <= 21 ? 11 : 1;  // an unmarked ace
}

// The rank DecodeCard gives `card`; anything else keeps the previous one.
int RankOf(int card, int previous) {
  if (card > 0 && card < 53) return (card - 1) % 13 + 1;
  if (card == -1 || card == -14 || card == -27 || card == -40) return -1;
  return previous;
}

}  // namespace

void Game::UpdateTotals() {
  // The sums need only the ranks; the last card counted is decoded at the
  // end, so that the decoded card is the one it always was.
  int rank = CardRank;
  int lastCard = 0;
  int lastKnownCard = 0;
  bool counted = false;
  bool holeDecoded = false;
  // The ace rule: aces count 11 while the hand fits, and are turned back to
  // 1 one at a time, in position order, until it does.
  auto handTotal = [&](CardArray& cards, int count) {
    int sum = 0;
    for (int pass = 0; pass < 7; ++pass) {
      sum = 0;
      for (int i = 1; i <= count; ++i) {
        rank = RankOf(cards[i], rank);
        sum += CardValue(rank, sum);
      }
      // The last card counted, and the last of them that is one of the 52.
      if (count >= 1) {
        counted = true;
        lastCard = cards[count];
        for (int i = count; i >= 1; --i) {
          if (RankOf(cards[i], 0) != 0) {
            lastKnownCard = cards[i];
            break;
          }
        }
      }
      if (sum <= 21) break;
      bool marked = false;
      for (int i = 1; i <= count && !marked; ++i) {
        if (IsUnmarkedAce(cards[i])) {
          cards[i] = -cards[i];
          marked = true;
        }
      }
      if (!marked) break;
    }
    return sum;
  };

  console_.SetColor(kWhite, kGreen);
  if (DeckCount != 0 || BurnCount != 0) {
    console_.MoveCursor(kShoeRow, kDeckCountCol);
    console_.PrintNumber(static_cast<float>(DeckCount));
    console_.MoveCursor(kShoeRow, kBurnCountCol);
    console_.PrintNumber(static_cast<float>(BurnCount));
  }

  DealerTotal = 0;
  if (DealerCardCount >= 1) {
    if (HoleCardShown) {
      DealerTotal = handTotal(DealerCards, DealerCardCount);
    } else {
      // The hole card stays hidden: only the face-up card counts. It is
      // decoded below, unless a later card decoded there takes its place.
      holeDecoded = true;
      rank = RankOf(DealerCards[2], CardRank);
      DealerTotal = CardValue(rank, 0);
    }
    console_.SetColor(kWhite, kGreen);
    console_.MoveCursor(kDealerRow, kTotalCol);
    console_.PrintNumber(static_cast<float>(DealerTotal));
  }

  Hand1Total = 0;
  if (Hand1CardCount >= 1) {
    Hand1Total = handTotal(Hand1Cards, Hand1CardCount);
    console_.MoveCursor(kHand1Row, kTotalCol);
    console_.PrintNumber(static_cast<float>(Hand1Total));
  }

  Hand2Total = 0;
  if (Hand2CardCount >= 1) {
    Hand2Total = handTotal(Hand2Cards, Hand2CardCount);
    console_.MoveCursor(kHand2Row, kTotalCol);
    console_.PrintNumber(static_cast<float>(Hand2Total));
  }

  // A card that is none of the 52 keeps the suit and rank of the card
  // before it, as the decoding does.
  if (holeDecoded && !(counted && lastKnownCard != 0)) DecodeCard(DealerCards[2]);
  if (counted) {
    if (lastKnownCard != 0) DecodeCard(lastKnownCard);
    if (lastCard != lastKnownCard) DecodeCard(lastCard);
  }

  for (auto [cards, count] : {std::pair{&DealerCards, DealerCardCount},
                              std::pair{&Hand1Cards, Hand1CardCount},
                              std::pair{&Hand2Cards, Hand2CardCount}}) {
    for (int i = 1; i <= count; ++i)
      if ((*cards)[i] < 0) (*cards)[i] = -(*cards)[i];
  }
}

}  // namespace game
