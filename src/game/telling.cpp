// The table in words, for a player who listens: what the cards, the counts
// and the shoe show in pictures is told as it is shown.

#include <string>
#include <string_view>

#include "console/number_format.h"
#include "game/game.h"

namespace game {
namespace {

// Ranks count from 1, so index 0 is an unused filler.
constexpr std::string_view kRankWords[] = {"",      "ace",  "two", "three", "four",  "five",  "six",
                                           "seven", "eight", "nine", "ten",  "jack", "queen", "king"};
// The order must match the card numbers, thirteen to a suit: 1 to 13 are hearts, 14 to 26 clubs.
constexpr std::string_view kSuitWords[] = {"hearts", "clubs", "diamonds", "spades"};

// A count or an amount as the table prints it, without its spaces.
void AppendCount(std::string& text, float value) {
  // The returned view may point into either of these two, so both must live until the append
  // below.
  console::WholeNumberBuffer buffer;
  std::string room;
  std::string_view number = console::PrintedNumberText(value, buffer, room);
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  text += number;
}

}  // namespace

// Appends without clearing, and a number outside 1 to 52 leaves the text as it was. Card 25 gives
// 24 % 13 + 1 = 12 and 24 / 13 = 1, the queen of clubs.
void AppendCardWords(std::string& text, int card) {
  if (card < 1 || card > 52) return;
  text += kRankWords[(card - 1) % 13 + 1];
  text += " of ";
  text += kSuitWords[(card - 1) / 13];
}

// A target other than 0 or 2 is told as Hand 1. The total is read from its field, not added up
// here, so UpdateTotals has to run first, as in OpeningDeal and DealCard.
void Game::DescribeHand(int target) {
  if (!console_.ReadAloud()) return;
  const CardArray* cards = &Hand1Cards;
  int count = Hand1CardCount;
  int total = Hand1Total;
  std::string& text = toldRoom_;
  text.clear();
  if (target == 0) {
    cards = &DealerCards;
    count = DealerCardCount;
    total = DealerTotal;
    text += "Dealer: ";
  } else {
    if (target == 2) cards = &Hand2Cards, count = Hand2CardCount, total = Hand2Total;
    text += PlayerName;
    text += target == 2 ? ", Hand 2: " : ", Hand 1: ";
  }
  if (count < 1) return;
  for (int i = 1; i <= count; ++i) {
    // The hole card is the dealer's first, face down until the dealer's turn.
    if (target == 0 && i == 1 && !HoleCardShown) text += "a card face down";
    else AppendCardWords(text, (*cards)[i]);
    text += ", ";
  }
  text += "count ";
  AppendCount(text, static_cast<float>(total));
  console_.Describe(text);
}

void Game::DescribeShoe() {
  if (!console_.ReadAloud()) return;
  // A repeated call with unchanged counters stays silent; a change in either one tells both again.
  if (DeckCount == toldDeck_ && BurnCount == toldBurn_) return;
  toldDeck_ = DeckCount;
  toldBurn_ = BurnCount;
  std::string& text = toldRoom_;
  text.assign("Shoe: Deck ");
  AppendCount(text, static_cast<float>(DeckCount));
  text += ", Burn ";
  AppendCount(text, static_cast<float>(BurnCount));
  console_.Describe(text);
}

void Game::DescribeMoney() {
  if (!console_.ReadAloud()) return;
  std::string& text = toldRoom_;
  text.assign("Dealer - $ ");
  AppendCount(text, DealerBank);
  text += ", ";
  text += PlayerName;
  text += " - $ ";
  AppendCount(text, PlayerBank);
  console_.Describe(text);
}

void Game::DescribeSplit() {
  if (!console_.ReadAloud()) return;
  std::string& text = toldRoom_;
  text.assign(PlayerName);
  text += " splits the pair into Hand 1 and Hand 2";
  // This sentence must be handed over before DescribeHand, which clears and refills the same
  // toldRoom_.
  console_.Describe(text);
  DescribeHand(2);
}

// The sign of the result picks the wording and is then dropped: -10 is told as "Lose $ 10".
void Game::DescribeResult(int target, float result) {
  if (!console_.ReadAloud()) return;
  std::string& text = toldRoom_;
  text.assign(target == 0 ? "Dealer" : target == 2 ? "Hand 2" : "Hand 1");
  if (result == 0) {
    text += " result: Push";
  } else {
    text += result > 0 ? " result: Win $ " : " result: Lose $ ";
    AppendCount(text, result > 0 ? result : -result);
  }
  console_.Describe(text);
}

}  // namespace game
