#pragma once
// The game: its one shared state and every phase of play. The phases are
// defined beside the subsystem they belong to (game/, table/, input/), all
// working on this one object.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "input/mouse_kit.h"

namespace game {

using CardArray = std::array<int, 53>;  // positions 1 to 52; 0 never holds a card

// A card's name in words, added to the end of `text`: "nine of hearts";
// nothing for a number that is none of the 52.
void AppendCardWords(std::string& text, int card);

class Game {
 public:
  Game(console::Console& console, input::MouseKit& mouse);

  // The whole program: start-up, games and deals, and the exit. Returns when
  // the player has left (or a signal ended the program).
  void Run();

  // A fixed seed for the shoe, from the command line or the page's address,
  // so that a shoe can be replayed; without one every run deals differently.
  std::optional<double> ShoeSeed;

  // ---- Player, money and settings ----
  std::string PlayerName;
  float PlayerBank = 0;
  float DealerBank = 0;
  float Bet = 0;
  float LastBet = 0;
  float Hand2Bet = 0;
  int PauseSeconds = 0;

  // ---- Input ----
  std::string Key;
  bool MouseActive = false;
  std::string MouseDriverVersion;
  int MouseButton = 0;
  int MouseRow = 0;
  int MouseCol = 0;

  // ---- Card backs ----
  int CardBackColor = 0;
  int CardBackDesign = 0;
  std::string BackPattern;

  // ---- Glyph texts, built at start-up ----
  std::string BlankLine;
  // The first `count` blanks of BlankLine, without a copy.
  std::string_view Blanks(int count) const { return std::string_view(BlankLine).substr(0, static_cast<size_t>(count)); }
  std::string BoxTopLeft, BoxTopRight, BoxBottomLeft, BoxBottomRight;
  std::string BoxHorizontal, BoxVertical;
  std::string SuitGlyph3, SuitGlyph4, SuitGlyph5, SuitGlyph6;
  std::string SolidBlock5;

  // ---- Shoe and hands ----
  CardArray Deck{};
  int DeckCount = 0;
  CardArray BurnPile{};
  int BurnCount = 0;
  int RandLow = 0;
  int RandHigh = 0;
  int RandIndex = 0;
  CardArray DealerCards{}, Hand1Cards{}, Hand2Cards{};
  int DealerCardCount = 0, Hand1CardCount = 0, Hand2CardCount = 0;
  int DealerTotal = 0, Hand1Total = 0, Hand2Total = 0;
  bool SplitFlag = false;
  bool HoleCardShown = false;
  int DealTarget = 0;

  // ---- The last decoded card ----
  int CardSuit = 0;
  int CardRank = 0;
  std::string SuitText;
  std::string RankText;
  std::string CardText;

  // ---- The player's turn ----
  bool PairFlag = false;
  int DealerPeekSum = 0;

  // ---- Game flow ----
  enum class DealEnd { kNextDeal, kNewGame, kQuit };
  void StartUp();
  // The game start: the setup, and the dealer's bankroll.
  void StartGame();
  // One deal, from the table drawing to the payoff and the game-over test.
  DealEnd PlayDeal();
  // Before the opening deal: a fresh shoe when fewer than 16 cards are left.
  bool ReshuffleIfLow();
  void PollKey();
  // The exit: the mouse released, light grey on black, the screen cleared.
  void ExitGame();

  // ---- Phases of the game flow ----
  void PlayerSetup();
  void DealCommands();
  void Shuffle();
  void ShuffleFrame();
  void BurnCard();
  void OpeningDeal();
  void DealCard();
  // A whole number from RandLow to RandHigh, the shoe's random pick.
  int RandomPick();
  // When the shoe is used up in the middle of a deal, the discards are
  // shuffled back into it; true when that happened.
  bool RefillShoeIfEmpty();
  void PlayHand1();
  void PlayHand2();
  void DealerTurn();
  void Payoff();
  void GameOver();
  // Asks the question at (row, col) again and again until Y, y, N or n is
  // pressed, then prints the answer behind it; Key holds the answer.
  void AskYesOrNo(int row, int col, const std::string& question);

  // ---- Cards and totals ----
  void DecodeCard(int card);
  void UpdateTotals();

  // ---- The table ----
  void DrawTable();
  void DrawMessageFrame();
  // Hand 2's line on row 14: its label (when asked), "Count =" and its bet.
  void DrawHand2Panel(bool withLabel);
  void ClearMessageArea();
  // Row 25: both bankrolls, wiping the longest amount that stood there.
  void DrawMoneyLine();
  // "Bet $" and the amount at column 65 of a hand's panel line, in light
  // cyan, with the rest of the line wiped.
  void DrawBet(int row, float bet);
  // Wipes a field from the print position to `lastCol` with bare cloth, so
  // that a shorter text leaves nothing of a longer one; the colour is kept.
  void BlankRestOfField(int lastCol);
  void DrawCard();
  // The face of a card at rest (rows top..top+2 from col), as the dealer's
  // turn shows the hole card; uses the last decoded card.
  void DrawCardFace(int top, int col);
  // A face-up card travelling from the shoe pile to rows top..top+2 from
  // col (upward to the dealer's row); uses the last decoded card.
  void DrawCardTravel(int top, int col);
  // The shoe band at rest: rows 6 to 8 blanked, the shoe pile, and the
  // Deck and Burn counters.
  void DrawShoeBand();
  void ConcealScreen();
  void ChooseCardBack();

  // ---- The table in words, for a player who listens ----
  // A hand's cards and count as the table shows them (0 the dealer, 1 Hand
  // 1, 2 Hand 2): "Ann, Hand 1: nine of hearts, king of spades, count 19".
  void DescribeHand(int target);
  // The shoe's counters, when they have changed since last told:
  // "Shoe: Deck 47, Burn 5".
  void DescribeShoe();
  // Both bankrolls, as the money line shows them.
  void DescribeMoney();
  // A pair split in two hands, and Hand 2's first card.
  void DescribeSplit();
  // The marker beside a hand (1, 2) or the dealer (0) after the payoff:
  // "Hand 1 result: Win $ 25", "Dealer result: Push".
  void DescribeResult(int target, float result);

  // ---- The mouse and the command bars ----
  void DetectMouse();
  void PollMouse();
  void HideMouseCursor();
  void ShowMouseCursor();
  void ReleaseMouse();
  // An input loop's wait for a command, typed or clicked on a command bar
  // (scanned by `scanBar`); the cursor is shown while it waits.
  void WaitForBarCommand(void (Game::*scanBar)());
  // True when `key` is the letter, in upper or lower case.
  static bool IsKey(const std::string& key, char upper);
  void DrawSetupBar();
  void ScanSetupBar();
  void DrawHand1Bar();
  void ScanHand1Bar();
  void DrawHand2Bar();
  void ScanHand2Bar();

  console::Console& Con() { return console_; }
  // Space for laying out messages, used again message after message.
  std::string& MessageRoom() { return messageRoom_; }
  input::MouseKit& Mouse() { return mouse_; }

  // Convenience for drawing: MoveCursor then PrintText.
  void PrintAt(int row, int col, std::string_view text) {
    console_.MoveCursor(row, col);
    console_.PrintText(text);
  }
  // The same for what the game says to the player, a message or a prompt.
  void SayAt(int row, int col, std::string_view text) {
    console_.MoveCursor(row, col);
    SayText(text);
  }
  void SayText(std::string_view text) {
    console_.Say(text);
    console_.PrintText(text);
  }

 private:
  console::Console& console_;
  input::MouseKit& mouse_;

  // The shoe band's columns 8 to 24 as each riffle frame leaves them, 7
  // frames from the left pile and 7 from the right: a frame covers them
  // whole and depends on the card back alone, so it is drawn once and
  // copied for every later card.
  struct RiffleFrames {
    int backColor = -1;
    std::string pattern;
    struct Frame {
      int first = 0;
      int length = 0;  // 0 until the frame is drawn
      int lastBackground = 0;
      std::array<console::Cell, 17> cells{};
    };
    std::array<Frame, 14> frames{};
  };
  RiffleFrames riffleFrames_;
  std::string messageRoom_;
  std::string toldRoom_;
  // The shoe's counters as last told.
  int toldDeck_ = -1;
  int toldBurn_ = -1;

  // The prompts come back deal after deal in the same places: each is laid
  // out once and its cells kept, a few at a time.
  struct KeptPrompt {
    std::string text;
    int row = 0;
    int col = 0;
    int background = -1;
    int endCol = 0;
    int endForeground = 0;
    std::array<console::Cell, console::kCols> cells{};
  };
  std::array<KeptPrompt, 4> keptPrompts_{};
  int nextKeptPrompt_ = 0;
  friend void PrintPrompt(Game& g, std::string_view text, bool said);
};

}  // namespace game
