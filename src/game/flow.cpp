// The game flow: start-up, the game loop of deals, and the exit.

#include "game/game.h"
#include "table/screen_map.h"

using namespace table;

namespace game {

Game::Game(console::Console& console, input::MouseKit& mouse) : console_(console), mouse_(mouse) {}

void Game::PollKey() { Key = console_.ReadKey(); }

void Game::StartUp() {
  console_.SetColor(kWhite, kBlue);
  console_.ClearScreen();
  PrintAt(1, 1, "Just a moment...");
  console_.Refresh();
  // Every run deals differently, unless a seed replays a shoe.
  console_.SeedRandom(ShoeSeed ? *ShoeSeed : console_.ClockSeconds());

  BlankLine = "          ";
  for (int i = 0; i < 4; ++i) BlankLine += BlankLine;
  BlankLine.resize(80);

  BoxTopLeft = "\xC9";
  BoxTopRight = "\xBB";
  BoxBottomLeft = "\xC8";
  BoxBottomRight = "\xBC";
  BoxHorizontal = "\xCD";
  BoxVertical = "\xBA";
  SuitGlyph3 = "\x03";
  SuitGlyph4 = "\x04";
  SuitGlyph5 = "\x05";
  SuitGlyph6 = "\x06";
  SolidBlock5 = std::string(5, '\xDB');
  BackPattern = " ::: ";

  CardBackDesign = 1;
  CardBackColor = kRed;
  PauseSeconds = 1;
  PlayerName = "Player";
  PlayerBank = 500;
  DealerBank = PlayerBank;
}

bool Game::ReshuffleIfLow() {
  if (DeckCount >= 16) return false;
  ClearMessageArea();
  console_.SetColor(kWhite, kGreen);
  SayAt(kMessageRow, kMessageCol, "Dealer calls for new deal...");
  console_.Pause(PauseSeconds);
  ClearMessageArea();
  Shuffle();
  return true;
}

void Game::StartGame() {
  PlayerSetup();
  // The house always starts with the player's bankroll.
  DealerBank = PlayerBank;
  LastBet = 0;
  // The table is drawn before the first bet of the game: it must not show
  // the last game's bet as if it were carried over.
  Bet = 0;
  mouse_.SetReporting(MouseActive);
  ShowMouseCursor();
}

Game::DealEnd Game::PlayDeal() {
  HideMouseCursor();
  DrawTable();
  DealCommands();
  if (IsKey(Key, 'Q')) {
    console_.SetColor(kRed, kGreen);
    SayAt(kMessageRow23, kMessageCol, PlayerName + " has terminated the game - thank you for playing...");
    console_.Pause(PauseSeconds);
    return DealEnd::kQuit;
  }
  ReshuffleIfLow();
  OpeningDeal();
  ShowMouseCursor();
  PlayHand1();
  if (SplitFlag) PlayHand2();
  DealerTurn();
  Payoff();
  if (PlayerBank <= 0 || DealerBank <= 0) {
    GameOver();
    return IsKey(Key, 'Y') ? DealEnd::kNewGame : DealEnd::kQuit;
  }
  return DealEnd::kNextDeal;
}

void Game::Run() {
  try {
    StartUp();
    for (bool playing = true; playing;) {
      StartGame();
      for (;;) {
        const DealEnd end = PlayDeal();
        if (end == DealEnd::kNextDeal) continue;
        playing = end == DealEnd::kNewGame;
        break;
      }
    }
  } catch (const console::ExitRequest&) {
    // A signal ends the program through the same exit as Q.
  }
  ExitGame();
}

void Game::ExitGame() {
  if (MouseActive) {
    HideMouseCursor();
    ReleaseMouse();
  }
  mouse_.SetReporting(false);
  console_.SetColor(kLightGrey, kBlack);
  console_.ClearScreen();
  console_.PrintLine();
  console_.PrintLine();
  console_.Refresh();
}

}  // namespace game
