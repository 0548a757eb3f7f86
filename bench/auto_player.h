#pragma once
// The player of the benchmarks: keeps the same bet, hits below 17, stands
// otherwise, and answers every other wait (the payoff) with ENTER.

#include <string>

#include "game/game.h"

namespace bench {

// The key for the game's current wait, judged from its state: during the
// player's turn the hole card is still down and Hand 1 holds its cards.
inline std::string NextKey(const game::Game& g) {
  const bool playersTurn = !g.HoleCardShown && g.Hand1CardCount >= 2;
  return playersTurn && g.Hand1Total < 17 ? "H" : "\r";
}

// Before each deal: a bet carried over, so that ENTER keeps it, and
// bankrolls that never run out, so that no game ends.
inline void PrepareDeal(game::Game& g) {
  g.PlayerBank = 500;
  g.DealerBank = 500;
  g.LastBet = 10;
}

}  // namespace bench
