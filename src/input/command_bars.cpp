// The command bars: boxed menus beside the hand being played, whose fields
// can be clicked instead of typing the command. All three bars share one
// drawing and one scan, each driven by the bar's own table.

#include <array>
#include <string_view>

#include "console/cp437.h"
#include "game/game.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

constexpr int kBarTopRow = 11;
constexpr int kBarRow = 12;     // the bar text and its fields
constexpr int kBarBottomRow = 13;
constexpr int kEraseCol = 44;   // the bar's area, 36 columns from here
constexpr int kEraseWidth = 36;
constexpr int kBoxLeftCol = 46;
constexpr int kBarTextCol = 47;
constexpr int kPointerCol = 62;  // the line down from the setup and Hand 2 bars

struct Field {
  std::string_view text;  // printed from column `first`
  int first, last;
  std::string_view click;  // the key text a click stands for
  std::string_view flash;  // the typed keys (one character each) that flash it
};

enum class Pointer { kDownToMessages, kLeftToHand1, kDownAndLeftToHand2 };

struct Bar {
  int eraseLastRow;
  int rightCorner;
  int growCol;  // where the top and bottom edges start to open
  std::string_view text;
  std::array<int, 3> separators;
  std::string_view title;
  int titleCol;
  Pointer pointer;
  bool hand2Panel;  // the erased area covers Hand 2's count and bet
  std::array<Field, 4> fields;
  int fieldCount;
};

constexpr Bar kSetupBar{
    kBarBottomRow, 77, 62, "  BET  |  NEW  | ENTER | QUIT ", {54, 62, 70}, "╡ Setup ╞", 58,
    Pointer::kDownToMessages, false,
    {{{"  BET  ", 47, 53, "B", "Bb"},
      {"  NEW  ", 55, 61, "N", "Nn"},
      {" ENTER ", 63, 69, "\r", "\r"},
      {" QUIT ", 71, 76, "Q", "Qq"}}},
    4};

constexpr Bar kHand1Bar{
    kBarBottomRow, 79, 63, "  HIT  | ENTER | DOUBLE | SPLIT ", {54, 62, 71}, "╡ Hand 1 ╞", 57,
    Pointer::kLeftToHand1, false,
    {{{"  HIT  ", 47, 53, "H", "Hh"},
      {" ENTER ", 55, 61, "\r", "\r"},
      {" DOUBLE ", 63, 70, "D", "Dd"},
      {" SPLIT ", 72, 78, "S", "Ss"}}},
    4};

// Hand 2 cannot be split: the last seven cells are no field.
constexpr Bar kHand2Bar{
    17, 79, 63, "  HIT  | ENTER | DOUBLE |       ", {54, 62, 71}, "╡ Hand 2 ╞", 57,
    Pointer::kDownAndLeftToHand2, true,
    {{{"  HIT  ", 47, 53, "H", "Hh"},
      {" ENTER ", 55, 61, "\r", "\r"},
      {" DOUBLE ", 63, 70, "D", "Dd"},
      {}}},
    3};

// The arrow that ends at the hand's marker place.
const std::string kArrow = "<" + console::Cp("─────────");

void DrawPointer(Game& g, Pointer pointer) {
  using console::Cp;
  switch (pointer) {
    case Pointer::kDownToMessages:
      g.PrintAt(kBarRow, kPointerCol, Cp("│"));
      g.PrintAt(kBarBottomRow, kPointerCol, Cp("╪"));
      for (int row = 14; row <= 17; ++row) g.PrintAt(row, kPointerCol, Cp("│"));
      g.PrintAt(kFrameTopRow, kPointerCol, Cp("╧"));
      break;
    case Pointer::kLeftToHand1:
      g.PrintAt(kHand1MarkerRow, kEraseCol, Cp("<─╢"));
      g.PrintAt(kHand1MarkerRow, kCountCol, kArrow);
      break;
    case Pointer::kDownAndLeftToHand2:
      g.PrintAt(kBarRow, kPointerCol, Cp("│"));
      g.PrintAt(kBarBottomRow, kPointerCol, Cp("╪"));
      for (int row = 14; row <= 16; ++row) g.PrintAt(row, kPointerCol, Cp("│"));
      g.PrintAt(kHand2MarkerRow, kPointerCol, Cp("┘"));
      for (int col = kPointerCol - 1; col >= 45; --col) g.PrintAt(kHand2MarkerRow, col, Cp("─"));
      g.PrintAt(kHand2MarkerRow, 44, "<");
      g.PrintAt(kHand2MarkerRow, kCountCol, kArrow);
      break;
  }
}

void DrawBar(Game& g, const Bar& bar) {
  if (!g.MouseActive) return;
  console::Console& con = g.Con();
  g.HideMouseCursor();
  con.SetColor(kGreen, kGreen);
  for (int row = kBarTopRow; row <= bar.eraseLastRow; ++row)
    g.PrintAt(row, kEraseCol, g.BlankLine.substr(0, kEraseWidth));
  if (bar.hand2Panel) {
    // The erasing covered part of the counts and Hand 2's bet.
    g.UpdateTotals();
    con.SetColor(kLightCyan, kGreen);
    g.PrintAt(kHand2Row, kBetCol, "Bet $");
    con.PrintNumber(g.Hand2Bet);
  }

  // The box opens from its middle.
  con.SetColor(kWhite, kGreen);
  for (int left = bar.growCol, right = bar.growCol; left >= kBarTextCol; --left, ++right) {
    for (int row : {kBarTopRow, kBarBottomRow}) {
      g.PrintAt(row, left, g.BoxHorizontal);
      g.PrintAt(row, right, g.BoxHorizontal);
    }
    con.AnimationFrame(console::Pace::kBarOpen);
  }
  g.PrintAt(kBarTopRow, kBoxLeftCol, g.BoxTopLeft);
  g.PrintAt(kBarTopRow, bar.rightCorner, g.BoxTopRight);
  g.PrintAt(kBarRow, kBoxLeftCol, g.BoxVertical);
  g.PrintAt(kBarRow, bar.rightCorner, g.BoxVertical);
  g.PrintAt(kBarBottomRow, kBoxLeftCol, g.BoxBottomLeft);
  g.PrintAt(kBarBottomRow, bar.rightCorner, g.BoxBottomRight);

  con.SetColor(kBlue, kLightGrey);
  g.PrintAt(kBarRow, kBarTextCol, std::string(bar.text));

  con.SetColor(kWhite, kGreen);
  for (int col : bar.separators) {
    g.PrintAt(kBarTopRow, col, console::Cp("╦"));
    g.PrintAt(kBarRow, col, g.BoxVertical);
    g.PrintAt(kBarBottomRow, col, console::Cp("╩"));
  }
  g.PrintAt(kBarTopRow, bar.titleCol, console::Cp(bar.title));
  DrawPointer(g, bar.pointer);
  g.ShowMouseCursor();
}

void ScanBar(Game& g, const Bar& bar) {
  if (!g.MouseActive) return;
  if (g.MouseButton == 1 && g.MouseRow == kBarRow) {
    for (int i = 0; i < bar.fieldCount; ++i) {
      const Field& field = bar.fields[i];
      if (g.MouseCol >= field.first && g.MouseCol <= field.last) g.Key = std::string(field.click);
    }
  }
  // Both buttons, or the middle one: the concealment key, at once.
  if (g.MouseButton == 3) {
    g.Key = "X";
    return;
  }
  if (g.Key.empty()) return;

  // Every command, typed or clicked, flashes its field.
  const Field* flashed = nullptr;
  for (int i = 0; i < bar.fieldCount; ++i) {
    const Field& field = bar.fields[i];
    if (g.Key.size() == 1 && field.flash.find(g.Key[0]) != std::string_view::npos) flashed = &field;
  }
  console::Console& con = g.Con();
  g.HideMouseCursor();
  con.SetColor(kWhite, kBlue);
  if (flashed) g.PrintAt(kBarRow, flashed->first, std::string(flashed->text));
  // The command is acted on once the button is let go.
  for (g.PollMouse(); g.MouseButton == 1; g.PollMouse()) con.NoteEmptyPoll();
  con.Delay(0.05);
  con.SetColor(kBlue, kLightGrey);
  if (flashed) g.PrintAt(kBarRow, flashed->first, std::string(flashed->text));
  con.SetColor(kWhite, kGreen);
  g.ShowMouseCursor();
}

}  // namespace

void Game::DrawSetupBar() { DrawBar(*this, kSetupBar); }
void Game::ScanSetupBar() { ScanBar(*this, kSetupBar); }
void Game::DrawHand1Bar() { DrawBar(*this, kHand1Bar); }
void Game::ScanHand1Bar() { ScanBar(*this, kHand1Bar); }
void Game::DrawHand2Bar() { DrawBar(*this, kHand2Bar); }
void Game::ScanHand2Bar() { ScanBar(*this, kHand2Bar); }

void Game::WaitForBarCommand(void (Game::*scanBar)()) {
  do {
    ShowMouseCursor();
    Key.clear();
    PollKey();
    PollMouse();
    console_.MoveCursor(table::kMessageLine, table::kMessageCol);
    (this->*scanBar)();
    console_.MoveCursor(table::kMessageLine, table::kMessageCol);
  } while (Key.empty());
  HideMouseCursor();
}

bool Game::IsKey(const std::string& key, char upper) {
  return key.size() == 1 && (key[0] == upper || key[0] == upper - 'A' + 'a');
}

}  // namespace game
