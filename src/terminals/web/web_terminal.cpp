#include "terminals/web/web_terminal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "console/cp437.h"
#include "terminals/key_decoder.h"

namespace console {
namespace {

// The keys with names that the game reads, as the PC's keyboard has them:
// the line editor's, the arrows (the chooser's, and any arrow opens the bet
// entry at the deal prompt), and Escape as the key a player reaches for to
// leave the concealment screen. Tab, F6 and the function and paging keys
// stay the browser's, so that a keyboard alone can leave the table.
struct NamedKey {
  std::string_view name;
  char text;  // an ordinary key's character, or 0 for an extended key
  char scan;  // the extended key's scan code
};
constexpr NamedKey kNamedKeys[] = {
    {"Enter", '\r', 0},   {"Backspace", '\b', 0}, {"Escape", '\x1b', 0},
    {"ArrowUp", 0, 72},   {"ArrowDown", 0, 80},   {"ArrowLeft", 0, 75}, {"ArrowRight", 0, 77},
};

}  // namespace

std::string WebPaletteNames() {
  std::string names;
  for (const unsigned rgb : kPcRgb) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06x", rgb);
    if (!names.empty()) names += ' ';
    names += colour;
  }
  return names;
}

std::uint32_t PackWebCell(const Cell& cell) {
  return static_cast<std::uint32_t>(GlyphCodePoint(cell.ch)) | static_cast<std::uint32_t>(cell.fg & 15) << 21 |
         static_cast<std::uint32_t>(cell.bg & 7) << 25 | ((cell.fg & kBlinkBit) ? 1u << 28 : 0u);
}

std::string KeyTextForBrowserKey(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name != name) continue;
    if (key.text) return std::string(1, key.text);
    return std::string(1, '\0') + key.scan;
  }
  // A printable key is named by the one character it types.
  int count = 0;
  char32_t only = 0;
  ForEachCodePoint(name, [&](char32_t cp) {
    ++count;
    only = cp;
  });
  if (count != 1 || only < 32) return "";
  return KeyTextForChar(only);
}

std::string BrowserKeyNames() {
  std::string names;
  for (const NamedKey& key : kNamedKeys) {
    if (!names.empty()) names += ' ';
    names += key.name;
  }
  return names;
}

bool WebTerminal::OnKey(std::string_view name, bool ctrl, bool alt, bool meta) {
  if (ctrl || alt || meta) return false;
  std::string text = KeyTextForBrowserKey(name);
  if (text.empty()) return false;
  keys_.push_back(std::move(text));
  return true;
}

void WebTerminal::OnText(std::string_view utf8) {
  int taken = 0;
  ForEachCodePoint(utf8, [this, &taken](char32_t cp) {
    if (++taken > kTypedTextLimit) return;
    if (cp < 32 && cp != '\n' && cp != '\r' && cp != '\b') return;
    std::string text = KeyTextForChar(cp);
    if (!text.empty()) keys_.push_back(std::move(text));
  });
}

void WebTerminal::OnPointer(int row, int col, bool left, bool middle, bool right) {
  using Change = MouseEvent::Change;
  using Button = MouseEvent::Button;
  row = std::clamp(row, 1, kRows);
  col = std::clamp(col, 1, kCols);
  // The pointer's cell is followed even while the mouse is not in use, so
  // that the game's pointer appears where the real one is.
  if (row != pageMouse_.row || col != pageMouse_.col) pointer_.Apply(MouseEvent{row, col, Change::kMotion, Button::kNone});
  const MouseReport now{row, col, left, middle, right};
  if (reporting_) {
    const struct {
      bool was, is;
      Button button;
    } buttons[] = {{pageMouse_.left, left, Button::kLeft}, {pageMouse_.middle, middle, Button::kMiddle},
                   {pageMouse_.right, right, Button::kRight}};
    for (const auto& b : buttons)
      if (b.was != b.is) pointer_.Apply(MouseEvent{row, col, b.is ? Change::kPress : Change::kRelease, b.button});
  }
  pageMouse_ = now;
}

std::string WebTerminal::TakeKey() {
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool WebTerminal::KeyWaiting() { return !keys_.empty(); }

void WebTerminal::TakePageInput() {
  for (;;) {
    page_.TakeInput(input_);
    const char* text = input_.text.data();
    switch (input_.kind) {
      case PageInput::Kind::kNone: return;
      case PageInput::Kind::kKey: OnKey(text, false, false, false); break;
      case PageInput::Kind::kText: OnText(text); break;
      case PageInput::Kind::kPointer:
        OnPointer(input_.row, input_.col, input_.buttons & 1, input_.buttons & 4, input_.buttons & 2);
        break;
    }
  }
}

void WebTerminal::Say(int row, int col, std::string_view text) {
  // A piece that goes on where the last one ended belongs to its sentence;
  // a sentence printed where another started takes its place.
  if (said_.empty() || row != said_.back().row || col != saidEndCol_) {
    std::erase_if(said_, [&](const Sentence& s) { return s.row == row && s.col == col; });
    said_.push_back({row, col, {}});
  }
  for (const char c : text) AppendGlyphUtf8(said_.back().text, static_cast<unsigned char>(c));
  saidEndCol_ = col + static_cast<int>(text.size());
}

void WebTerminal::Describe(std::string_view sentence) {
  // Row 0 is no row of the screen: nothing printed takes its place, and it
  // is heard each time it is told.
  said_.push_back({0, 0, {}});
  for (const char c : sentence) AppendGlyphUtf8(said_.back().text, static_cast<unsigned char>(c));
  saidEndCol_ = -1;
}

namespace {

// What a told sentence is about: the words before its colon ("Shoe",
// "Ann, Hand 1"), or nothing.
std::string_view Subject(std::string_view told) {
  const size_t colon = told.find(':');
  return colon == std::string_view::npos ? std::string_view{} : told.substr(0, colon);
}

}  // namespace

void WebTerminal::WaitOnPage(double milliseconds) {
  std::string words;
  for (size_t i = 0; i < said_.size(); ++i) {
    const Sentence& sentence = said_[i];
    const bool told = sentence.row == 0;
    if (!told && std::find(saidBefore_.begin(), saidBefore_.end(), sentence) != saidBefore_.end()) continue;
    // Heard once it is all said: what is told again of the same thing
    // later on is what the table shows by then.
    const std::string_view subject = told ? Subject(sentence.text) : std::string_view{};
    if (!subject.empty() && std::any_of(said_.begin() + static_cast<std::ptrdiff_t>(i) + 1, said_.end(),
                                        [&](const Sentence& later) { return later.row == 0 && Subject(later.text) == subject; }))
      continue;
    // A sentence that ends without its stop is given one: the next is heard
    // as a sentence of its own, not run on.
    while (!words.empty() && words.back() == ' ') words.pop_back();
    if (!words.empty() && std::isalnum(static_cast<unsigned char>(words.back()))) words += '.';
    words += (words.empty() ? "" : " ") + sentence.text;
    if (told) words += '.';
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  if (!words.empty()) page_.Announce(words);
  // A wait with nothing said keeps the memory: the loop that prints its
  // prompt again may wait more than once between two printings.
  if (!said_.empty()) saidBefore_ = std::move(said_);
  said_.clear();
  page_.Wait(milliseconds);
  TakePageInput();
}

void WebTerminal::SleepOnPage(double milliseconds) {
  page_.Sleep(milliseconds);
  TakePageInput();
}

void WebTerminal::WaitUntil(double deadline) {
  if (!keys_.empty()) return;
  const double left = deadline - Now();
  if (left > 0) WaitOnPage(left * 1000.0);
}

void WebTerminal::WaitIdle() {
  if (!keys_.empty()) return;
  // A release held back until the last poll has just come in: the game
  // reads it at once instead of waiting.
  if (changeUnread_) {
    changeUnread_ = false;
    return;
  }
  waitingIdle_ = true;
  WaitOnPage(-1);
  waitingIdle_ = false;
}

void WebTerminal::Sleep(double seconds) { SleepOnPage(seconds * 1000.0); }

void WebTerminal::Frame(const Screen& screen, Pace pace) {
  Present(screen);
  SleepOnPage(FrameMilliseconds(pace));
}

void WebTerminal::Present(const Screen& screen) {
  bool changed = !drawn_ || screen.PointerShown() != pointerShown_;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const std::uint32_t packed = PackWebCell(screen.Visible(row, col));
      std::uint32_t& shown = cells_[(row - 1) * kCols + (col - 1)];
      if (packed == shown) continue;
      shown = packed;
      changed = true;
    }
  }
  if (!changed) return;
  drawn_ = true;
  pointerShown_ = screen.PointerShown();
  page_.Draw(cells_.data(), pointerShown_);
}

void WebTerminal::SetMouseReporting(bool on) {
  if (on == reporting_) return;
  reporting_ = on;
  if (!on) pointer_.LetGo();
}

MouseReport WebTerminal::Mouse() {
  changeUnread_ = false;
  return pointer_.Report();
}

void WebTerminal::MousePolled() {
  const MouseReport before = pointer_.Report();
  pointer_.Polled();
  if (!(before == pointer_.Report())) changeUnread_ = true;
}

}  // namespace console
