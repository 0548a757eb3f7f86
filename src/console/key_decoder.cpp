#include "console/key_decoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"

namespace console {
namespace {

constexpr unsigned char kEsc = 0x1b;
constexpr unsigned char kBel = 0x07;

std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// A control sequence's parts: parameters, intermediates and the final byte.
bool IsParameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool IsIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

// Longer than any sequence a key or a report sends: the rest of such a
// sequence is not kept, and it is dropped whole.
constexpr size_t kLongestSequence = 64;

// The PC scan codes of the letter keys, 'a' to 'z'.
constexpr std::array<unsigned char, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// What terminals send for the cursor, editing and function keys, in their
// common forms: a terminal does not always send what its type says, and the
// cursor keys come in two forms, by the terminal's cursor-key mode.
struct CommonKey {
  const char* sequence;
  int scan;
};
constexpr CommonKey kCommonKeys[] = {
    {"\033[A", 72},   {"\033[B", 80},   {"\033[C", 77},   {"\033[D", 75},   {"\033OA", 72},
    {"\033OB", 80},   {"\033OC", 77},   {"\033OD", 75},   {"\033[H", 71},   {"\033[F", 79},
    {"\033OH", 71},   {"\033OF", 79},   {"\033[1~", 71},  {"\033[4~", 79},  {"\033[7~", 71},
    {"\033[8~", 79},  {"\033[2~", 82},  {"\033[3~", 83},  {"\033[5~", 73},  {"\033[6~", 81},
    {"\033OP", 59},   {"\033OQ", 60},   {"\033OR", 61},   {"\033OS", 62},   {"\033[11~", 59},
    {"\033[12~", 60}, {"\033[13~", 61}, {"\033[14~", 62}, {"\033[15~", 63}, {"\033[17~", 64},
    {"\033[18~", 65}, {"\033[19~", 66}, {"\033[20~", 67}, {"\033[21~", 68}, {"\033[23~", 133},
    {"\033[24~", 134},
};

// A number of a report, no larger than a cell beyond any screen needs.
bool ParseNumbers(std::string_view text, std::vector<int>& numbers) {
  numbers.assign(1, 0);
  bool digit = false;
  for (char c : text) {
    if (c == ';') {
      if (!digit) return false;
      numbers.push_back(0);
      digit = false;
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 1 << 20);
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

// The button code both report forms share: 0 to 2 a button, 3 a release
// that names none, 32 a motion, 64 and 128 the wheels and extra buttons.
MouseEvent MouseEventFor(int code, int col, int row, bool release) {
  MouseEvent event;
  event.row = std::clamp(row, 1, kRows);
  event.col = std::clamp(col, 1, kCols);
  if (code & (32 | 64 | 128)) return event;
  static constexpr MouseEvent::Button kButtons[] = {MouseEvent::Button::kLeft,
                                                    MouseEvent::Button::kMiddle,
                                                    MouseEvent::Button::kRight};
  if ((code & 3) == 3) {
    event.change = MouseEvent::Change::kRelease;
    event.button = MouseEvent::Button::kAll;
  } else {
    event.change = release ? MouseEvent::Change::kRelease : MouseEvent::Change::kPress;
    event.button = kButtons[code & 3];
  }
  return event;
}

}  // namespace

std::string KeyTextForChar(char32_t ch) {
  if (ch == 13 || ch == 10) return "\r";
  if (ch == 127 || ch == 8) return "\b";
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  // A character beyond ASCII counts when code page 437 has it.
  if (ch >= 0x10000) return "";
  const std::string utf8 = Utf8(ch);
  const std::string code = Cp(utf8);
  if (code.size() != 1 || static_cast<unsigned char>(code[0]) < 0x80) return "";
  return code;
}

std::string AltKeyText(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return "";
  return Extended(kLetterScanCodes[letter - 'a']);
}

// ---- Pointer ----

bool Pointer::ChangedUnseen(MouseEvent::Button button) const {
  switch (button) {
    case MouseEvent::Button::kLeft: return changed_[0];
    case MouseEvent::Button::kMiddle: return changed_[1];
    case MouseEvent::Button::kRight: return changed_[2];
    // A motion waits too: a click counts on the cell where it was pressed.
    case MouseEvent::Button::kAll:
    case MouseEvent::Button::kNone: return changed_[0] || changed_[1] || changed_[2];
  }
  return false;
}

void Pointer::Apply(const MouseEvent& event) {
  // A motion behind another motion only moves the pointer further.
  if (event.change == MouseEvent::Change::kMotion && !waiting_.empty() &&
      waiting_.back().change == MouseEvent::Change::kMotion) {
    waiting_.back() = event;
  } else {
    waiting_.push_back(event);
  }
  // A flood of clicks faster than the game polls does not pile up.
  constexpr size_t kMostWaiting = 64;
  Settle(waiting_.size() > kMostWaiting);
}

void Pointer::Polled() {
  changed_ = {};
  Settle(false);
}

void Pointer::LetGo() {
  waiting_.clear();
  changed_ = {};
  state_.left = state_.middle = state_.right = false;
}

void Pointer::Settle(bool force) {
  while (!waiting_.empty()) {
    const MouseEvent event = waiting_.front();
    if (ChangedUnseen(event.button)) {
      if (!force) return;
      force = false;
    }
    waiting_.pop_front();
    state_.row = event.row;
    state_.col = event.col;
    const bool press = event.change == MouseEvent::Change::kPress;
    const MouseEvent::Button b = event.button;
    auto change = [&](MouseEvent::Button which, bool& held, bool& changed) {
      if ((b == which || b == MouseEvent::Button::kAll) && held != press) {
        held = press;
        changed = true;
      }
    };
    change(MouseEvent::Button::kLeft, state_.left, changed_[0]);
    change(MouseEvent::Button::kMiddle, state_.middle, changed_[1]);
    change(MouseEvent::Button::kRight, state_.right, changed_[2]);
  }
}

// ---- InputDecoder ----

InputDecoder::InputDecoder(bool utf8) : utf8_(utf8) {
  for (const CommonKey& key : kCommonKeys) AddKey(key.sequence, Extended(key.scan));
}

void InputDecoder::AddKey(std::string_view sequence, std::string keyText) {
  // Single characters (Backspace, ENTER) decode as characters.
  if (sequence.size() < 2 || static_cast<unsigned char>(sequence[0]) != kEsc) return;
  keyTable_[std::string(sequence)] = std::move(keyText);
}

void InputDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<unsigned char>(c));
}

void InputDecoder::Key(std::string key) {
  if (!key.empty()) keys.push_back(std::move(key));
}

void InputDecoder::Done() {
  state_ = State::kGround;
  seq_.clear();
}

void InputDecoder::Flush() {
  if (state_ == State::kEscape && seq_.size() == 1) {
    Key("\033");
  } else if ((state_ == State::kSs3 || state_ == State::kString) && seq_.size() == 2 && !stringBody_) {
    // Alt and O, P or X begin sequences of their own; alone, they are keys.
    Key(AltKeyText(seq_[1]));
  }
  Done();
}

void InputDecoder::Byte(unsigned char b) {
  switch (state_) {
    case State::kGround: return Ground(b);
    case State::kUtf8:
      if ((b & 0xc0) == 0x80) {
        codePoint_ = codePoint_ << 6 | (b & 0x3f);
        if (--utf8Left_ == 0) {
          Done();
          Key(KeyTextForChar(codePoint_));
        }
        return;
      }
      // A character cut short is dropped; this byte begins what follows.
      Done();
      return Ground(b);
    case State::kEscape: return Escape(b);
    case State::kCsi:
      if (seq_.size() < kLongestSequence) seq_ += static_cast<char>(b);
      if (seq_.size() == 3 && b == '[') {
        state_ = State::kCsiLinux;  // the Linux console's function keys: ESC [ [ A
      } else if (seq_ == "\033[M") {
        state_ = State::kX10;
      } else if (IsFinal(b)) {
        // One too long to keep is dropped whole.
        if (seq_.size() < kLongestSequence) {
          if (seq_[2] == '<' && (b == 'M' || b == 'm')) {
            DecodeSgrMouse();
          } else {
            LookUpKey();
          }
        }
        Done();
      } else if (!IsParameter(b) && !IsIntermediate(b)) {
        Control(b);
      }
      return;
    case State::kCsiLinux:
    case State::kSs3:
      seq_ += static_cast<char>(b);
      if (IsFinal(b)) {
        LookUpKey();
        Done();
      } else if (state_ == State::kCsiLinux || !IsParameter(b) || seq_.size() > kLongestSequence) {
        Control(b);
      }
      return;
    case State::kX10:
      seq_ += static_cast<char>(b);
      if (seq_.size() == 6) {
        DecodeX10Mouse();
        Done();
      }
      return;
    case State::kString:
      stringBody_ = true;
      if (b == kBel) return Done();
      if (b == kEsc) state_ = State::kStringEscape;
      return;
    case State::kStringEscape:
      if (b == '\\') return Done();
      // An escape inside a string ends it, and begins a sequence of its own.
      Done();
      seq_ = "\033";
      state_ = State::kEscape;
      return Escape(b);
  }
}

// A byte that does not belong to the sequence under way: the sequence is
// dropped, and the byte is read as itself.
void InputDecoder::Control(unsigned char b) {
  Done();
  Ground(b);
}

void InputDecoder::Ground(unsigned char b) {
  if (b == kEsc) {
    seq_ = "\033";
    state_ = State::kEscape;
    return;
  }
  if (b < 0x80 || !utf8_) return Key(KeyTextForChar(b));
  if ((b & 0xe0) == 0xc0) {
    codePoint_ = b & 0x1f;
    utf8Left_ = 1;
  } else if ((b & 0xf0) == 0xe0) {
    codePoint_ = b & 0x0f;
    utf8Left_ = 2;
  } else if ((b & 0xf8) == 0xf0) {
    codePoint_ = b & 0x07;
    utf8Left_ = 3;
  } else {
    return;  // not the first byte of a character
  }
  state_ = State::kUtf8;
}

void InputDecoder::Escape(unsigned char b) {
  if (seq_.size() == 1) {
    stringBody_ = false;
    switch (b) {
      case '[': seq_ += '['; state_ = State::kCsi; return;
      case 'O': seq_ += 'O'; state_ = State::kSs3; return;
      case 'P': case ']': case '_': case '^': case 'X':
        seq_ += static_cast<char>(b);
        state_ = State::kString;
        return;
      case kEsc:
        Key("\033");  // the first Escape was alone
        return;
      default: break;
    }
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
      Done();
      return Key(AltKeyText(static_cast<char>(b)));
    }
  }
  if (IsIntermediate(b) && seq_.size() < kLongestSequence) {
    seq_ += static_cast<char>(b);
    return;
  }
  if (b >= 0x30 && b <= 0x7e) return Done();  // a sequence of two or more bytes the game has no use for
  // Escape then a control character: each is a key of its own.
  if (seq_.size() == 1) Key("\033");
  Control(b);
}

void InputDecoder::LookUpKey() {
  const auto found = keyTable_.find(seq_);
  if (found != keyTable_.end()) Key(found->second);
}

void InputDecoder::DecodeSgrMouse() {
  // ESC [ < code ; column ; row, then M for a press or a motion, m for a release.
  std::vector<int> numbers;
  const std::string_view body = std::string_view(seq_).substr(3, seq_.size() - 4);
  if (!ParseNumbers(body, numbers) || numbers.size() != 3) return;
  pointer.Apply(MouseEventFor(numbers[0], numbers[1], numbers[2], seq_.back() == 'm'));
}

void InputDecoder::DecodeX10Mouse() {
  // ESC [ M, then the code, the column and the row, each plus 32. No
  // terminal sends a byte below 32 there: such a report is noise.
  int values[3];
  for (int i = 0; i < 3; ++i) {
    const int byte = static_cast<unsigned char>(seq_[3 + i]);
    if (byte < 32) return;
    values[i] = byte - 32;
  }
  pointer.Apply(MouseEventFor(values[0], values[1], values[2], false));
}

}  // namespace console
