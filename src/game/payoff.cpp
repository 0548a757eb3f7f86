// The payoff: each hand settled against the dealer, the money moved, and
// the cards taken onto the burn pile.

#include <cmath>
#include <string>
#include <string_view>

#include "game/game.h"
#include "game/messages.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

// What an outcome is judged on: the dealer's hand and the hand settled.
struct Hands {
  int dealerTotal, dealerCount, total, count;
};

// The outcomes in their order; the first that holds decides. `playerWins`
// is how many times the hand's bet goes to the player (negative: to the
// dealer).
struct Outcome {
  bool (*holds)(const Hands& h);
  int playerWins;
  std::string_view message;
};
constexpr std::string_view kPush = "{hand} is a push - nobody wins {hand}...";
constexpr Outcome kOutcomes[] = {
    {[](const Hands& h) { return h.dealerCount < 3 && h.dealerTotal == 21 && h.total == 21 && h.count < 3; },
     0, kPush},
    {[](const Hands& h) { return h.dealerCount < 3 && h.dealerTotal == 21; }, -2,
     "Dealer has a Blackjack and wins ${amount}on {hand}..."},
    {[](const Hands& h) { return h.count < 3 && h.total == 21; }, 2,
     "{name} has a Blackjack and wins ${amount}on {hand}..."},
    {[](const Hands& h) { return h.dealerCount == 5 && h.dealerTotal <= 21; }, -2,
     "Dealer has 5 cards under 21 and wins ${amount}on {hand}..."},
    {[](const Hands& h) { return h.count == 5 && h.total <= 21; }, 2,
     "{name} has 5 cards under 21 and wins ${amount}on {hand}..."},
    {[](const Hands& h) { return h.total > 21 && h.dealerTotal <= 21; }, -1,
     "{name} has busted and loses ${amount}on {hand}..."},
    {[](const Hands& h) { return h.dealerTotal > 21 && h.total <= 21; }, 1,
     "Dealer has busted and loses ${amount}on {hand}"},
    // Both over 21 (only after a split) falls through to the points.
    {[](const Hands& h) { return h.dealerTotal == h.total; }, 0, kPush},
    {[](const Hands& h) { return h.dealerTotal > h.total; }, -1,
     "Dealer has{dealer}points and wins ${amount}on {hand}..."},
    {[](const Hands&) { return true; }, 1, "{name} has{total}points and wins ${amount}on {hand}..."},
};

// A hand as the payoff settles it.
struct SettledHand {
  std::string_view name;
  float Game::*bet;
  int Game::*total;
  int Game::*count;
  int messageRow;
  int markerRow;
  int target;  // as the table is told: 1 Hand 1, 2 Hand 2
};
constexpr SettledHand kSettledHand1{"Hand 1", &Game::Bet, &Game::Hand1Total, &Game::Hand1CardCount,
                                    kMessageLine, kHand1MarkerRow, 1};
constexpr SettledHand kSettledHand2{"Hand 2", &Game::Hand2Bet, &Game::Hand2Total, &Game::Hand2CardCount,
                                    kMessageRow22, kHand2MarkerRow, 2};

// "<- Push", "<-  Win $ 20 ", "<- Lose $ 20 ": a hand's result, or the
// dealer's net over both hands.
void PrintResultMarker(Game& g, int row, int target, float result) {
  g.DescribeResult(target, result);
  g.Con().SetColor(kLightCyan, kGreen);
  if (result == 0) {
    g.PrintAt(row, kCountCol, "<- Push");
  } else {
    g.PrintAt(row, kCountCol, result > 0 ? "<-  Win $" : "<- Lose $");
    g.Con().PrintNumber(std::fabs(result));
  }
  g.Con().SetColor(kWhite, kGreen);
}

// Settles one hand, prints its outcome and marker; returns what the
// player won on it (negative when the dealer won).
float Settle(Game& g, const SettledHand& hand) {
  const float bet = g.*hand.bet;
  const Hands hands{g.DealerTotal, g.DealerCardCount, g.*hand.total, g.*hand.count};
  const Outcome* outcome = &kOutcomes[0];
  while (!outcome->holds(hands)) ++outcome;
  const float result = static_cast<float>(outcome->playerWins) * bet;
  g.PlayerBank += result;
  g.DealerBank -= result;
  g.Con().SetColor(kWhite, kGreen);
  g.Con().MoveCursor(hand.messageRow, kMessageCol);
  PrintMessage(g, LaidOut(g, outcome->message,
                          {.hand = hand.name, .total = static_cast<float>(g.*hand.total), .amount = std::fabs(result)}));
  PrintResultMarker(g, hand.markerRow, hand.target, result);
  return result;
}

}  // namespace

void Game::Payoff() {
  HideMouseCursor();
  // Any redraw during the payoff shows the hole card face up.
  HoleCardShown = true;
  const float savedPlayerBank = PlayerBank;
  const float savedDealerBank = DealerBank;

  for (bool settled = false; !settled;) {
    DrawMessageFrame();
    console_.SetColor(kWhite, kGreen);
    PrintAt(kFrameTopRow, kTitleCol, "\xB5 Payoff \xC6");

    // Settling again after the concealment screen starts from the same money.
    PlayerBank = savedPlayerBank;
    DealerBank = savedDealerBank;
    console_.SetColor(kWhite, kGreen);
    console_.MoveCursor(kMessageRow, kMessageCol);
    std::string& summary = MessageRoom();
    summary.clear();
    AppendMessage(summary, *this, "Dealer has{dealer}points - {name} has{total}",
                  {.hand = {}, .total = static_cast<float>(Hand1Total)});
    if (Hand2Total > 0) AppendMessage(summary, *this, "&{total}", {.hand = {}, .total = static_cast<float>(Hand2Total)});
    summary += "points...";
    PrintMessage(*this, summary);

    float dealerResult = -Settle(*this, kSettledHand1);
    if (SplitFlag) dealerResult -= Settle(*this, kSettledHand2);
    PrintResultMarker(*this, kDealerMarkerRow, 0, dealerResult);

    DrawBet(kHand1Row, Bet);
    if (Hand2Bet > 0) DrawBet(kHand2Row, Hand2Bet);
    DrawMoneyLine();
    DescribeMoney();

    console_.SetColor(kWhite, kGreen);
    SayAt(kMessageRow23, kMessageCol, "(STRIKE ANY KEY TO CONTINUE)");

    // Any key or button goes on; a button still held from before counts.
    for (;;) {
      Key.clear();
      PollKey();
      PollMouse();
      if (MouseButton == 1 || MouseButton == 2) Key = "|";
      if (MouseButton == 3) Key = "X";
      if (IsKey(Key, 'X')) {
        ConcealScreen();
        Key.clear();
        break;
      }
      if (!Key.empty()) {
        Key.clear();
        settled = true;
        break;
      }
    }
  }

  // The cards go onto the burn pile, each hand from its last card to its first.
  for (auto [cards, count] : {std::pair{&DealerCards, &DealerCardCount}, std::pair{&Hand1Cards, &Hand1CardCount},
                              std::pair{&Hand2Cards, &Hand2CardCount}}) {
    for (; *count >= 1; --*count) {
      BurnPile[++BurnCount] = (*cards)[*count];
      (*cards)[*count] = 0;
    }
  }
  DescribeShoe();
  ShowMouseCursor();
  ClearMessageArea();
}

}  // namespace game
