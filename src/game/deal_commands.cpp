// Deal commands and betting: between two deals the player bets, keeps the
// bet, asks for a new deal or quits.

#include <string>

#include "console/cp437.h"
#include "console/number_format.h"
#include "game/game.h"
#include "game/messages.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

// Where the phase goes after a command.
enum class Next { kRestart, kPrompt, kEnd };

void ShowPrompt(Game& g) {
  g.ClearMessageArea();
  g.Con().SetColor(kWhite, kGreen);
  g.SayAt(kMessageRow, kMessageCol, g.PlayerName);
  g.SayText(", choose command - ");
  PrintPrompt(g, "[B]et, [N]ew deal, [ENTER]=same bet, [Q]uit");
  g.Con().SetColor(kWhite, kGreen);
}

// The one key still waiting (the one that cut short the last message of
// the previous deal) is never taken as a command. It goes before anything
// of the prompt is drawn: the setup bar takes a moment to open, and a key
// typed once the prompt shows is the player's answer.
void DropWaitingKey(Game& g) {
  g.Key.clear();
  g.PollKey();
  g.PollMouse();
}

// The command, typed or clicked on the setup bar.
void WaitForCommand(Game& g) {
  g.Con().MoveCursor(kMessageLine, kMessageCol);
  if (g.MouseActive) g.DrawSetupBar();
  g.WaitForBarCommand(&Game::ScanSetupBar);
}

void ClearAnswerLine(Game& g) {
  g.PrintAt(kMessageLine, kMessageCol, g.Blanks(kMessageLastCol - kMessageCol + 1));
  g.Con().MoveCursor(kMessageLine, kMessageCol);
}

// Asks until the bet is at least 1 and at most the player's money. A player
// with less than $1 could never leave it, so he is sent back to the
// commands, where Q and ENTER still answer.
Next BetEntry(Game& g) {
  console::Console& con = g.Con();
  if (g.PlayerBank < 1) {
    g.SayAt(kMessageLine, kMessageCol, g.PlayerName + ", you don't have enough money for a bet...");
    con.Pause(g.PauseSeconds);
    return Next::kPrompt;
  }
  for (;;) {
    g.SayAt(kMessageLine, kMessageCol, "New bet = ");
    const std::string betText = con.ReadLine(kMessageLastCol, console::TypedText::kNumber);
    g.Bet = console::ParseNumber(betText);
    if (betText.empty() || g.Bet < 1) {
      g.SayAt(kMessageLine, kMessageCol, "Invalid bet value...");
    } else if (g.Bet > g.PlayerBank) {
      g.SayAt(kMessageLine, kMessageCol, "You don't have that much money...");
    } else {
      break;
    }
    // The refusal stands over the typed amount: nothing of it may show.
    g.BlankRestOfField(kMessageLastCol);
    con.Pause(g.PauseSeconds);
    ClearAnswerLine(g);
  }
  g.SayAt(kMessageRow23, kMessageCol, "New bet = $");
  con.SayNumber(g.Bet);
  con.PrintLine();
  con.Pause(g.PauseSeconds);
  return Next::kEnd;
}

Next Dispatch(Game& g) {
  console::Console& con = g.Con();
  // With no bet carried over there is no bet to keep.
  if (g.Key == "\r" && g.Bet <= 0) g.Key = "B";
  if (g.Key == "\r") {
    // The carried bet is not held against the bankroll again.
    g.SayAt(kMessageLine, kMessageCol, "Bet remains $");
    con.SayNumber(g.Bet);
    con.Pause(g.PauseSeconds);
    return Next::kEnd;
  }
  if (Game::IsKey(g.Key, 'N')) {
    g.SayAt(kMessageLine, kMessageCol, g.PlayerName + " calls for a new deal...");
    con.PrintLine();
    con.Pause(g.PauseSeconds);
    g.Shuffle();
    return Next::kPrompt;
  }
  if (Game::IsKey(g.Key, 'Q')) return Next::kEnd;
  if (Game::IsKey(g.Key, 'X')) {
    g.ConcealScreen();
    return Next::kRestart;
  }
  // B, and every other key, extended keys included.
  return BetEntry(g);
}

}  // namespace

void Game::DealCommands() {
  HideMouseCursor();
  for (Next next = Next::kRestart; next != Next::kEnd;) {
    if (next == Next::kRestart) {
      // A doubled bet of the previous deal is forgotten here.
      Bet = LastBet;
      Hand2Bet = 0;
      Hand2CardCount = Hand2Total = 0;
      DealerTotal = Hand1Total = 0;
      PairFlag = false;
      DealerCardCount = Hand1CardCount = 0;
      SplitFlag = false;
      Con().SetColor(kWhite, kGreen);
      static const std::string kTitle = console::Cp("╡ Setup ╞═");
      PrintAt(kFrameTopRow, kTitleCol, kTitle);
      // Before the first shuffle the table drawing shows no shoe.
      if (BurnCount >= 1) DrawShoeBand();
    }
    DropWaitingKey(*this);
    ShowPrompt(*this);
    WaitForCommand(*this);
    next = Dispatch(*this);
  }
  HideMouseCursor();
  DrawTable();
  LastBet = Bet;
  ShowMouseCursor();
}

}  // namespace game
