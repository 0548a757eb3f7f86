// The table: cloth, labels, bets, money line and the message frame.

#include <algorithm>
#include <string>

#include "game/game.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

// The widest amount the number format prints, with its trailing space:
// " 1.234568E+07 ".
constexpr int kLongestAmount = 14;
// The player's side of the money line may not run past column 80, where
// one more character would scroll the screen.
constexpr int kMoneyNameRoom = console::kCols - kPlayerMoneyCol + 1 - 4 - kLongestAmount;

const std::string kCountLabel = "Count =    ";

}  // namespace

void Game::DrawTable() {
  HideMouseCursor();
  console_.SetColor(kGreen, kGreen);
  console_.ClearScreen();

  console_.SetColor(kWhite, kGreen);
  PrintAt(kDealerRow, 1, "Dealer");
  PrintAt(kHand1Row, 1, PlayerName);
  console_.PrintText(" - Hand 1");
  PrintAt(kDealerRow, kCountCol, kCountLabel);
  PrintAt(kHand1Row, kCountCol, kCountLabel);

  DrawBet(kHand1Row, Bet);

  DrawMoneyLine();

  if (Hand2CardCount > 0) DrawHand2Panel(true);

  console_.SetColor(kWhite, kGreen);
  DrawMessageFrame();
  ShowMouseCursor();
}

void Game::DrawMoneyLine() {
  const std::string_view name = std::string_view(PlayerName).substr(0, std::max(0, kMoneyNameRoom));
  // Each amount, then blanks to the end of its field: a shorter amount
  // leaves no digit of a longer one.
  auto amount = [this](float value) {
    const int field = console_.Col();
    console_.PrintNumber(value);
    const int end = console_.Col();
    if (end < field + kLongestAmount) {
      console_.PrintText(Blanks(field + kLongestAmount - end));
      console_.MoveCursor(kMoneyRow, end);
    }
  };
  console_.SetColor(kLightCyan, kGreen);
  PrintAt(kMoneyRow, 1, "Dealer - $");
  amount(DealerBank);
  PrintAt(kMoneyRow, kPlayerMoneyCol, name);
  console_.PrintText(" - $");
  amount(PlayerBank);
}

void Game::DrawHand2Panel(bool withLabel) {
  console_.SetColor(kWhite, kGreen);
  if (withLabel) {
    PrintAt(kHand2Row, 1, PlayerName);
    console_.PrintText(" - Hand 2");
  }
  PrintAt(kHand2Row, kCountCol, kCountLabel);
  DrawBet(kHand2Row, Hand2Bet);
  console_.SetColor(kWhite, kGreen);
}

void Game::DrawBet(int row, float bet) {
  console_.SetColor(kLightCyan, kGreen);
  PrintAt(row, kBetCol, "Bet $");
  console_.PrintNumber(bet);
  // A doubled 12.5 must not read "Bet $ 25 5".
  BlankRestOfField(console::kCols);
}

void Game::BlankRestOfField(int lastCol) {
  const int fg = console_.Foreground();
  const int bg = console_.Background();
  const int from = console_.Col();
  if (from <= lastCol) {
    console_.SetColor(kGreen, kGreen);
    console_.PrintText(Blanks(lastCol - from + 1));
  }
  console_.SetColor(fg, bg);
}

void Game::DrawMessageFrame() {
  HideMouseCursor();
  console_.SetColor(kWhite, kGreen);
  // The frame's rows blanked whole, as one block.
  console_.BlankRows(kFrameTopRow, kFrameBottomRow);

  // The edges grow outward from the centre, a cell on each side of both
  // rows at each frame.
  console::Screen& screen = console_.GetScreen();
  const console::Cell edge{static_cast<std::uint8_t>(BoxHorizontal[0]), kWhite, kGreen};
  for (int left = 40, right = 41; left != 1; --left, ++right) {
    screen.Put(kFrameTopRow, left, edge);
    screen.Put(kFrameTopRow, right, edge);
    screen.Put(kFrameBottomRow, left, edge);
    screen.Put(kFrameBottomRow, right, edge);
    console_.MoveCursor(kFrameBottomRow, right + 1);  // where the last print leaves it
    console_.AnimationFrame(console::Pace::kFrameEdge);
  }

  PrintAt(kFrameTopRow, 1, BoxTopLeft);
  PrintAt(kFrameTopRow, console::kCols, BoxTopRight);
  PrintAt(kFrameBottomRow, 1, BoxBottomLeft);
  PrintAt(kFrameBottomRow, console::kCols, BoxBottomRight);
  const auto vertical = static_cast<unsigned char>(BoxVertical[0]);
  for (int row = kMessageRow; row < kFrameBottomRow; ++row) {
    console_.PrintCharAt(row, 1, vertical);
    console_.PrintCharAt(row, console::kCols, vertical);
  }
  ShowMouseCursor();
}

void Game::ClearMessageArea() {
  HideMouseCursor();
  console_.SetColor(kGreen, kGreen);
  console_.BlankCells(kMessageRow, kMessageCol, 78, kFrameBottomRow - kMessageRow);
  console_.MoveCursor(kFrameBottomRow - 1, kMessageCol + 78);  // where the last row's blanks leave it
  ShowMouseCursor();
}

}  // namespace game
