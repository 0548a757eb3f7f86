// The words of the game's messages, and their place in the message area.

#include "game/messages.h"

#include <algorithm>

#include "console/number_format.h"
#include "table/screen_map.h"

namespace game {
namespace {

// A number as the table prints it, with its trailing space.
void AppendNumber(std::string& text, float value) {
  console::WholeNumberBuffer buffer;
  if (const std::string_view whole = console::WholeNumberText(value, buffer); !whole.empty()) {
    text += whole;
    return;
  }
  text += console::NumberText(value);
  text += ' ';
}

}  // namespace

void AppendMessage(std::string& text, const Game& g, std::string_view pattern, const MessageFields& fields) {
  for (size_t i = 0; i < pattern.size();) {
    const size_t open = pattern.find('{', i);
    const size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) {
      text += pattern.substr(i);
      break;
    }
    text += pattern.substr(i, open - i);
    const std::string_view blank = pattern.substr(open + 1, close - open - 1);
    if (blank == "name") text += g.PlayerName;
    else if (blank == "hand") text += fields.hand;
    else if (blank == "dealer") AppendNumber(text, static_cast<float>(g.DealerTotal));
    else if (blank == "total") AppendNumber(text, fields.total);
    else if (blank == "amount") AppendNumber(text, fields.amount);
    i = close + 1;
  }
}

std::string_view LaidOut(Game& g, std::string_view pattern, const MessageFields& fields) {
  std::string& text = g.MessageRoom();
  text.clear();
  AppendMessage(text, g, pattern, fields);
  return text;
}

namespace {

std::string_view CutAtFrame(Game& g, std::string_view text) {
  const int room = std::max(0, table::kMessageLastCol - g.Con().Col() + 1);
  return text.substr(0, std::min<size_t>(text.size(), room));
}

// The stretches of a prompt between its brackets, each with the bracket
// that ends it ('\0' for the last).
template <class Each>
void ForEachStretch(std::string_view text, Each each) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '[' && text[i] != ']') continue;
    each(text.substr(start, i - start), text[i]);
    start = i + 1;
  }
  each(text.substr(start), '\0');
}

}  // namespace

void PrintMessage(Game& g, std::string_view text) { g.SayText(CutAtFrame(g, text)); }

void PrintPrompt(Game& g, std::string_view text, bool said) {
  console::Console& con = g.Con();
  const int row = con.Row();
  const int col = con.Col();
  const int background = con.Background();
  // Said as it shows, stretch by stretch without the brackets.
  if (said) ForEachStretch(text, [&](std::string_view stretch, char) {
    con.Say(CutAtFrame(g, stretch));
    con.MoveCursor(row, std::min(console::kCols, con.Col() + static_cast<int>(stretch.size())));
  });
  con.MoveCursor(row, col);
  for (const Game::KeptPrompt& kept : g.keptPrompts_) {
    if (kept.row != row || kept.col != col || kept.background != background || kept.text != text) continue;
    con.PutCells(row, col, kept.cells.data(), kept.endCol - col);
    con.MoveCursor(row, kept.endCol);
    con.SetForeground(kept.endForeground);
    return;
  }

  con.SetForeground(table::kWhite);
  // Each stretch between brackets goes out in one colour.
  ForEachStretch(text, [&](std::string_view stretch, char bracket) {
    con.PrintText(CutAtFrame(g, stretch));
    if (bracket) con.SetForeground(bracket == '[' ? table::kLightCyan : table::kWhite);
  });

  // A prompt that stayed on its row inside the frame is kept.
  if (con.Row() != row || con.Col() < col || con.Col() > console::kCols) return;
  Game::KeptPrompt& kept = g.keptPrompts_[static_cast<size_t>(g.nextKeptPrompt_)];
  g.nextKeptPrompt_ = (g.nextKeptPrompt_ + 1) % static_cast<int>(g.keptPrompts_.size());
  kept.text.assign(text);
  kept.row = row;
  kept.col = col;
  kept.background = background;
  kept.endCol = con.Col();
  kept.endForeground = con.Foreground();
  for (int c = col; c < kept.endCol; ++c) kept.cells[static_cast<size_t>(c - col)] = con.GetScreen().At(row, c);
}

}  // namespace game
