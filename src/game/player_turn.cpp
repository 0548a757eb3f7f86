// The player's turn: Hand 1 and, after a split, Hand 2. One turn, told
// once, played on either hand.

#include <string>
#include <string_view>

#include "game/game.h"
#include "game/messages.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

// Everything in which the two turns differ.
struct HandTurn {
  std::string_view name;
  int dealTarget;
  CardArray Game::*cards;
  int Game::*count;
  int Game::*total;
  float Game::*bet;
  int panelRow;    // the hand's label, count and bet
  int markerRow;   // "<- Hand 1"
  int lastBarRow;  // the command bar and its pointer line reach down to here
  // Hand 1 alone throws away the keys typed during the deal, judges the
  // pair, peeks at the dealer's cards, and can be split.
  bool firstHand;
  std::string_view prompt;
  void (Game::*drawBar)();
  void (Game::*scanBar)();
};

constexpr HandTurn kHand1Turn{"Hand 1", 1, &Game::Hand1Cards, &Game::Hand1CardCount, &Game::Hand1Total,
                              &Game::Bet, kHand1Row, kHand1MarkerRow, kHand1CardRow + 2, true,
                              "{name}, choose Hand 1 action - [H]it, [ENTER]=stand, [D]ouble, [S]plit",
                              &Game::DrawHand1Bar, &Game::ScanHand1Bar};
constexpr HandTurn kHand2Turn{"Hand 2", 2, &Game::Hand2Cards, &Game::Hand2CardCount, &Game::Hand2Total,
                              &Game::Hand2Bet, kHand2Row, kHand2MarkerRow, kHand2CardRow + 2, false,
                              "{name}, choose Hand 2 action - [H]it, [ENTER]=stand, [D]ouble",
                              &Game::DrawHand2Bar, &Game::ScanHand2Bar};

bool DealerBlackjack(const Game& g) { return g.DealerTotal == 21 && g.DealerCardCount < 3; }

// The checks that finish a hand before any command, in their order.
struct HandCheck {
  bool (*holds)(const Game& g, int total, int count);
  std::string_view message;
};
constexpr HandCheck kHandChecks[] = {
    {[](const Game& g, int t, int n) { return DealerBlackjack(g) && n < 3 && t == 21; },
     "Dealer and {name} both have a Blackjack on {hand} - push..."},
    {[](const Game& g, int, int) { return DealerBlackjack(g); }, "Dealer has a Blackjack on {hand}..."},
    {[](const Game&, int t, int n) { return t == 21 && n < 3; }, "{name} has a Blackjack on {hand}..."},
    {[](const Game&, int t, int n) { return t <= 21 && n == 5; }, "{name} stands on {hand}..."},
    {[](const Game&, int t, int n) { return t == 21 && n < 6; }, "{name} stands on {hand}..."},
    {[](const Game&, int t, int) { return t > 21; }, "{name} has busted on {hand}..."},
};

constexpr std::string_view kHit = "{name} takes a hit on {hand}...";
constexpr std::string_view kStand = "{name} stands on {hand}...";
constexpr std::string_view kDoubleOnlyOn10Or11 = "{name}, you can only double {hand} on 10 or 11...";
constexpr std::string_view kDoubleWithoutMoney = "{name}, you don't have enough money to double {hand}...";
constexpr std::string_view kDoubleTaken = "{name} takes one card for double on {hand}...";
constexpr std::string_view kAlreadySplit = "{name}, you have already split {hand}...";
constexpr std::string_view kUnequalCards = "{name}, you can't split unequal cards in {hand}...";

constexpr int kBarAreaWidth = 45;

// An ace scores 1, a ten-valued card 10, anything else 0: 11 is a blackjack.
int PeekScore(Game& g, int card) {
  g.DecodeCard(card);
  if (g.CardRank == 1) return 1;
  return g.CardRank > 9 ? 10 : 0;
}

class Turn {
 public:
  Turn(Game& g, const HandTurn& hand) : g_(g), h_(hand) {}

  void Play() {
    if (h_.firstHand) {
      g_.Key = g_.Con().FlushKeys(50);
    }
    g_.HideMouseCursor();
    message_.clear();
    if (h_.firstHand) {
      g_.DecodeCard(g_.Hand1Cards[1]);
      const int firstRank = g_.CardRank;
      g_.DecodeCard(g_.Hand1Cards[2]);
      g_.PairFlag = g_.CardRank == firstRank;
      g_.DealerPeekSum = PeekScore(g_, g_.DealerCards[1]) + PeekScore(g_, g_.DealerCards[2]);
    }
    while (PlayPass()) {
    }
    End();
  }

 private:
  int Total() const { return g_.*h_.total; }
  int Count() const { return g_.*h_.count; }

  void Say(std::string_view pattern) {
    message_.clear();
    AppendMessage(message_, g_, pattern, {.hand = h_.name});
    g_.Con().SetColor(kWhite, kGreen);
    g_.Con().MoveCursor(kMessageLine, kMessageCol);
    PrintMessage(g_, message_);
  }
  // A refused command: its message stays up for the pause.
  void Refuse(std::string_view pattern) {
    Say(pattern);
    g_.Con().Pause(static_cast<float>(g_.PauseSeconds));
  }

  // One pass from the top of the turn; false when the turn is over.
  bool PlayPass() {
    g_.UpdateTotals();
    // The dealer's count on the table still shows only the face-up card.
    if (g_.DealerPeekSum == 11) g_.DealerTotal = 21;
    const HandCheck* over = nullptr;
    for (const HandCheck& check : kHandChecks) {
      if (check.holds(g_, Total(), Count())) {
        over = &check;
        break;
      }
    }
    // A hand already over still shows its prompt, which waits for nothing:
    // it is not said.
    DrawTop(over == nullptr);
    if (over) {
      Say(over->message);
      return false;
    }
    if (g_.MouseActive) (g_.*h_.drawBar)();
    for (;;) {
      WaitForCommand();
      const std::string& key = g_.Key;
      if (Game::IsKey(key, 'H')) {
        Say(kHit);
        g_.DealTarget = h_.dealTarget;
        g_.DealCard();
        return true;
      }
      if (key == "\r") {
        Say(kStand);
        return false;
      }
      if (Game::IsKey(key, 'D')) {
        if (Total() != 10 && Total() != 11) {
          Refuse(kDoubleOnlyOn10Or11);
          return true;
        }
        if (Count() == 2) return Double();
      }
      if (h_.firstHand && Game::IsKey(key, 'S')) {
        if (g_.SplitFlag) {
          Refuse(kAlreadySplit);
          return true;
        }
        if (!g_.PairFlag) {
          Refuse(kUnequalCards);
          return true;
        }
        if (Count() == 2) {
          Split();
          return true;
        }
      }
      if (Game::IsKey(key, 'X')) {
        g_.ConcealScreen();
        return true;
      }
      // Any other key, a double after a hit and a split after a hit do nothing.
    }
  }

  void DrawTop(bool prompting) {
    auto& con = g_.Con();
    g_.ClearMessageArea();
    if (!g_.MouseActive) {
      con.SetColor(kBlinkLightCyan, kGreen);
      g_.PrintAt(h_.markerRow, kCountCol, "<- ");
      con.PrintText(h_.name);
    }
    con.SetColor(kWhite, kGreen);
    g_.PrintAt(kFrameTopRow, kTitleCol, "\xB5 ");
    con.PrintText(h_.name);
    con.PrintText(" \xC6");
    con.MoveCursor(kMessageRow, kMessageCol);
    PrintPrompt(g_, LaidOut(g_, h_.prompt), prompting);
    con.MoveCursor(kMessageLine, kMessageCol);
  }

  void WaitForCommand() { g_.WaitForBarCommand(h_.scanBar); }

  // One card for twice the stake; the doubled hand is finished whatever the
  // card brings, and the payoff judges it.
  bool Double() {
    float& bet = g_.*h_.bet;
    if (g_.PlayerBank - 2 * bet <= 0) {
      Refuse(kDoubleWithoutMoney);
      return true;
    }
    Say(kDoubleTaken);
    g_.DealTarget = h_.dealTarget;
    g_.DealCard();
    bet *= 2;
    g_.DrawBet(h_.panelRow, bet);
    g_.DrawMoneyLine();
    g_.Con().SetColor(kWhite, kGreen);
    return false;
  }

  // Hand 1's second card starts Hand 2, on a stake equal to Hand 1's; each
  // hand then takes one card, and play goes on with Hand 1.
  void Split() {
    g_.SplitFlag = true;
    g_.Hand2Bet = g_.Bet;
    g_.DrawHand2Panel(true);
    g_.Hand2CardCount = 1;
    g_.Hand2Cards[1] = g_.Hand1Cards[g_.Hand1CardCount];
    g_.Hand1Cards[g_.Hand1CardCount] = 0;
    g_.Hand1CardCount = 1;
    g_.DealTarget = 2;
    g_.DrawCard();
    g_.UpdateTotals();
    g_.DescribeSplit();
    g_.DealTarget = 1;
    g_.DealCard();
    g_.DealTarget = 2;
    g_.DealCard();
    g_.UpdateTotals();
    g_.PairFlag = false;
  }

  void End() {
    auto& con = g_.Con();
    con.Pause(static_cast<float>(g_.PauseSeconds));
    g_.HideMouseCursor();
    con.SetColor(kGreen, kGreen);
    if (!g_.MouseActive) {
      g_.PrintAt(h_.markerRow, kCountCol, g_.Blanks(kMarkerWidth));
    } else {
      // The command bar and its pointer line go.
      for (int row = kHand1CardRow; row <= h_.lastBarRow; ++row)
        g_.PrintAt(row, kCountCol, g_.Blanks(kBarAreaWidth));
      if (!h_.firstHand) {
        g_.DrawHand2Panel(false);
        g_.UpdateTotals();
      }
    }
    con.SetColor(kWhite, kGreen);
    g_.ShowMouseCursor();
  }

  Game& g_;
  const HandTurn& h_;
  std::string message_;  // the turn's last message
};

}  // namespace

void Game::PlayHand1() { Turn(*this, kHand1Turn).Play(); }
void Game::PlayHand2() { Turn(*this, kHand2Turn).Play(); }

}  // namespace game
