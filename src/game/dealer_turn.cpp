// The dealer's turn: the hole card turned up, then the fixed rule of
// drawing to 17.

#include <string_view>

#include "game/game.h"
#include "game/messages.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

bool DealerBlackjack(const Game& g) { return g.DealerTotal == 21 && g.DealerCardCount < 3; }

// When the player's hands already decide the deal, the dealer draws nothing.
bool DealerPlays(const Game& g) {
  const bool split = g.Hand2CardCount > 0;
  // After a split a busted Hand 1 leaves the decision to Hand 2.
  if (split && g.Hand1Total > 21) return g.Hand2Total <= 21;
  if (g.Hand1Total > 21) return false;
  if (g.Hand1Total == 21 && g.Hand1CardCount < 3 && g.DealerTotal < 21) return false;
  if (g.Hand1Total <= 21 && g.Hand1CardCount == 5 && !split) return false;
  return true;
}

// The dealer's decisions, in their order: the hit comes before the five
// cards, so five cards below 17 draw a sixth.
struct DealerDecision {
  bool (*holds)(const Game& g);
  std::string_view message;
  bool hit;
};
constexpr DealerDecision kDecisions[] = {
    {[](const Game& g) { return DealerBlackjack(g) && g.Hand1CardCount < 3 && g.Hand1Total == 21; },
     "Dealer and {name} both have a Blackjack...", false},
    {[](const Game& g) { return DealerBlackjack(g); }, "Dealer has a Blackjack...", false},
    {[](const Game& g) { return g.DealerTotal > 21; }, "Dealer has busted...", false},
    {[](const Game& g) { return g.DealerTotal < 17; }, "Dealer takes a hit...", true},
    {[](const Game& g) { return g.DealerCardCount == 5 && g.DealerTotal < 22; },
     "Dealer has five cards under 21...", false},
    {[](const Game& g) { return g.DealerTotal > 16 && g.DealerTotal < 22; }, "Dealer stands...", false},
};


}  // namespace

void Game::DealerTurn() {
  HideMouseCursor();
  DecodeCard(DealerCards[1]);
  DrawCardFace(kDealerCardRow, CardColumn(1));
  HoleCardShown = true;
  UpdateTotals();
  DescribeHand(0);

  if (DealerPlays(*this)) {
    for (;;) {
      Key.clear();
      PollKey();
      if (MouseActive) {
        PollMouse();
        // A single click means nothing here, and takes a key of the same pass with it.
        if (MouseButton == 3) Key.assign(1, 'X');
        else if (MouseButton != 0) Key.clear();
      }
      if (IsKey(Key, 'X')) {
        ConcealScreen();
        continue;
      }
      if (!MouseActive) {
        console_.SetColor(kBlinkLightCyan, kGreen);
        PrintAt(kDealerMarkerRow, kCountCol, "<- Dealer");
      }
      Key.clear();
      console_.SetColor(kWhite, kGreen);
      PrintAt(kFrameTopRow, kTitleCol, "\xB5 Dealer \xC6");
      UpdateTotals();
      ClearMessageArea();
      console_.SetColor(kWhite, kGreen);
      SayAt(kMessageRow, kMessageCol, "Just a moment...");
      console_.MoveCursor(kMessageLine, kMessageCol);

      const DealerDecision* decision = &kDecisions[std::size(kDecisions) - 1];
      for (const DealerDecision& d : kDecisions) {
        if (d.holds(*this)) {
          decision = &d;
          break;
        }
      }
      PrintMessage(*this, LaidOut(*this, decision->message));
      if (!decision->hit) break;
      DealTarget = 0;
      DealCard();
    }
    console_.Pause(static_cast<float>(PauseSeconds));
  }

  if (!MouseActive) {
    console_.SetColor(kGreen, kGreen);
    PrintAt(kDealerMarkerRow, kCountCol, Blanks(kMarkerWidth));
    console_.SetColor(kWhite, kGreen);
  }
  ShowMouseCursor();
}

}  // namespace game
