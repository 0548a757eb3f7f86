#include "terminals/key_decoder.h"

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
    // st's Insert and Delete with the keypad in its normal mode, as the game
    // leaves it; kitty's F2 and F4 once its keyboard protocol is on (its F1,
    // ESC [ P, is st's Delete here: another extended key all the same).
    {"\033[4h", 82},  {"\033[P", 83},   {"\033[Q", 60},   {"\033[S", 62},
};

// The keypad in application mode, as a program that died may leave it: its
// ENTER and the characters of its keys.
constexpr const char* kApplicationKeypad[][2] = {
    {"\033OM", "\r"}, {"\033Oj", "*"}, {"\033Ok", "+"}, {"\033Ol", ","}, {"\033Om", "-"},
    {"\033On", "."},  {"\033Oo", "/"}, {"\033Op", "0"}, {"\033Oq", "1"}, {"\033Or", "2"},
    {"\033Os", "3"},  {"\033Ot", "4"}, {"\033Ou", "5"}, {"\033Ov", "6"}, {"\033Ow", "7"},
    {"\033Ox", "8"},  {"\033Oy", "9"}, {"\033OX", "="},
};

// The parameters of a control sequence, each with its parts (xterm and
// kitty put sub-parameters after colons): ESC [ 97:65 ; 2 u is {{97, 65}, {2}}.
// An empty part is -1; a number is kept no larger than any code point or
// cell needs. False when the body holds anything else (a private marker).
using Parameters = std::vector<std::vector<int>>;
bool ParseParameters(std::string_view body, Parameters& params) {
  params.assign(1, {-1});
  for (char c : body) {
    if (c == ';') {
      params.push_back({-1});
    } else if (c == ':') {
      params.back().push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& value = params.back().back();
      value = std::min(std::max(value, 0) * 10 + (c - '0'), 1 << 21);
    } else {
      return false;
    }
  }
  return true;
}

// A part of the parameters, -1 when it is absent or empty.
int Part(const Parameters& params, size_t field, size_t part = 0) {
  return field < params.size() && part < params[field].size() ? params[field][part] : -1;
}

// The modifiers of a key as xterm and kitty number them, less one: Shift 1,
// Alt 2, Ctrl 4, then Super (xterm's Meta) 8, Hyper 16, Meta 32, and the
// lock keys.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kAltLike = kAlt | 8 | 16 | 32;
constexpr int kCapsLock = 64;
constexpr int kNumLock = 128;

// Shift on a key of the US layout that is not a letter, as the character it
// types: the key codes of kitty's protocol name the key, not its character.
char32_t UsShifted(char32_t ch) {
  static constexpr std::string_view kPlain = "`1234567890-=[]\\;',./";
  static constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
  const size_t at = ch < 0x80 ? kPlain.find(static_cast<char>(ch)) : std::string_view::npos;
  return at == std::string_view::npos ? ch : static_cast<char32_t>(kShifted[at]);
}

// Ctrl on a character, as a terminal sends it: Ctrl+H is 8, Ctrl+[ Escape.
char32_t Controlled(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 1;
  if (ch >= '@' && ch <= '_') return ch & 0x1f;
  if (ch == ' ') return 0;
  if (ch == '?') return 127;
  return ch;
}

bool IsLetter(char32_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// The keys of kitty's protocol that have no character of their own: the
// function keys and the keypad, in the private use area.
constexpr char32_t kKittyF1 = 57364;
constexpr char32_t kKittyKeypad0 = 57399;
struct KeypadKey {
  char ch;   // the character it types, or 0
  int scan;  // else the extended key it is, or 0
};
constexpr KeypadKey kKittyKeypad[] = {
    {'0', 0},  {'1', 0},  {'2', 0},  {'3', 0},  {'4', 0},  {'5', 0},  {'6', 0},  {'7', 0},
    {'8', 0},  {'9', 0},  {'.', 0},  {'/', 0},  {'*', 0},  {'-', 0},  {'+', 0},  {'\r', 0},
    {'=', 0},  {',', 0},  {0, 75},   {0, 77},   {0, 72},   {0, 80},   {0, 73},   {0, 81},
    {0, 71},   {0, 79},   {0, 82},   {0, 83},   {0, 0},  // Begin, the keypad's 5
};
constexpr int kFunctionKeyScans[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134};

// A cursor or function key with a parameter before its final letter
// (ESC [ 1 ; modifiers A): the letters xterm and kitty use.
struct LetterKey {
  char final;
  int scan;
};
constexpr LetterKey kLetterKeys[] = {{'A', 72}, {'B', 80}, {'C', 77}, {'D', 75}, {'H', 71},
                                     {'F', 79}, {'P', 59}, {'Q', 60}, {'S', 62}};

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

InputDecoder::InputDecoder(bool utf8) : utf8_(utf8) {
  for (const CommonKey& key : kCommonKeys) keyTable_[key.sequence] = {Extended(key.scan), false};
  for (const auto& [sequence, text] : kApplicationKeypad) keyTable_[sequence] = {text, false};
}

void InputDecoder::AddKey(std::string_view sequence, std::string keyText) {
  // Single characters (Backspace, ENTER) decode as characters.
  if (sequence.size() < 2 || static_cast<unsigned char>(sequence[0]) != kEsc) return;
  keyTable_[std::string(sequence)] = {std::move(keyText), true};
}

void InputDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<unsigned char>(c));
}

// A sequence given up gives no key: its start was keyed or dropped already.
void InputDecoder::Key(std::string key) {
  if (!key.empty() && !givenUp_) keys.push_back(std::move(key));
}

void InputDecoder::Done() {
  state_ = State::kGround;
  seq_.clear();
  givenUp_ = false;
  typing_ = false;
  held_.clear();
}

// What was under way is no sequence: it is dropped, and a [ or an O typed
// after Escape alone is a key.
void InputDecoder::Abandon() {
  std::string held = std::move(held_);
  Done();
  Key(std::move(held));
}

double InputDecoder::RestWait() const {
  if (givenUp_) return tailWait_;
  switch (state_) {
    case State::kGround: return -1.0;
    // Escape alone, or Escape and a space or a punctuation mark (Alt and
    // the key: no terminal reports anything in that form).
    case State::kEscape: return kEscapeAloneSeconds;
    case State::kSs3:
    case State::kString:
      // Escape and O, P or X: Alt and the letter, or the start of a sequence.
      if (seq_.size() == 2 && !stringBody_ && !eightBitIntroducer_ && IsLetter(seq_[1])) return kEscapeAloneSeconds;
      return kSequenceRestSeconds;
    default: return kSequenceRestSeconds;
  }
}

void InputDecoder::Flush() {
  // The tail's time is over.
  if (givenUp_) return Abandon();
  const double waited = RestWait();
  switch (state_) {
    case State::kGround: return;
    case State::kEscape:
      // Escape and a space or a punctuation mark: Alt and the key, which
      // no key of the game's is.
      if (seq_.size() > 1) return Done();
      Key("\033");
      break;
    case State::kSs3:
    case State::kString:
      if (seq_.size() == 2 && !stringBody_ && !eightBitIntroducer_) {
        // Alt and O, P or X begin sequences of their own; alone, they are
        // keys. A terminal sends a string only to answer a question, and
        // the game asks none: what follows Alt+P or Alt+X is typing.
        Key(AltKeyText(seq_[1]));
        typing_ = IsLetter(seq_[1]);
        if (state_ == State::kString && typing_) return Done();
      }
      break;
    case State::kX10:
      // ESC [ M and fewer than three bytes: a key (st's Ctrl+Delete), and
      // what was typed after it.
      NotAReport();
      if (Pending()) Flush();
      return;
    // A character cut short: its other bytes, alone, type nothing anyway.
    case State::kUtf8: return Done();
    default: break;
  }
  givenUp_ = true;
  tailWait_ = waited + kTailSeconds;
}

void InputDecoder::Byte(unsigned char b) {
  if (givenUp_) {
    tailWait_ = kTailSeconds;
    // A lowercase letter right after the [ or O of a sequence that followed
    // a key is the player's typing: no key sends it there. Nor does a key
    // send ESC O and a capital it does not end with: "OK" or "OTTO" typed
    // after Escape is a name.
    if (typing_ && seq_.size() == 2 && b >= 'a' && b <= 'z') return Control(b);
    if (typing_ && seq_ == "\033O" && IsFinal(b) && !keyTable_.contains(seq_ + static_cast<char>(b)))
      return Control(b);
  }
  Step(b);
  // The sequence has gone past its introducer: it is one.
  if (seq_.size() > 2) held_.clear();
}

void InputDecoder::Step(unsigned char b) {
  switch (state_) {
    case State::kGround: return Ground(b);
    case State::kUtf8: return Utf8(b);
    case State::kEscape: return Escape(b);
    case State::kCsi:
      if (seq_.size() < kLongestSequence) seq_ += static_cast<char>(b);
      // A terminal that speaks SGR sends no X10 reports: ESC [ M is a key.
      if (seq_ == "\033[M" && reporting_ && !speaksSgr_) {
        state_ = State::kX10;
        return;
      }
      if (OwnKey()) return;
      if (seq_.size() == 3 && b == '[') {
        state_ = State::kCsiLinux;  // the Linux console's function keys: ESC [ [ A
      } else if (IsFinal(b)) {
        // One too long to keep is dropped whole, and so is one given up.
        if (seq_.size() < kLongestSequence && !givenUp_) ControlSequence();
        Done();
      } else if (!IsParameter(b) && !IsIntermediate(b)) {
        Control(b);
      }
      return;
    case State::kCsiLinux:
    case State::kSs3:
      seq_ += static_cast<char>(b);
      if (OwnKey()) return;
      if (IsFinal(b)) {
        LookUpKey();
        Done();
      } else if (state_ == State::kCsiLinux || !IsParameter(b) || seq_.size() > kLongestSequence) {
        Control(b);
      }
      return;
    case State::kX10: return X10Byte(b);
    case State::kString:
      stringBody_ = true;
      if (b == kBel) return Done();
      if (b == kEsc) {
        state_ = State::kStringEscape;
        return;
      }
      // The 8-bit string terminator, alone or as the UTF-8 of U+009C.
      if (b == 0x9c && (!utf8_ || lastStringByte_ == 0xc2)) return Done();
      lastStringByte_ = b;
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
  Abandon();
  Ground(b);
}

void InputDecoder::Ground(unsigned char b) {
  if (b == kEsc) {
    seq_ = "\033";
    state_ = State::kEscape;
    return;
  }
  if (b < 0x80) return Key(KeyTextForChar(b));
  // Latin-1, whose C1 controls begin sequences; a raw 8-bit introducer
  // does in UTF-8 too, where it can begin no character.
  if (!utf8_ || b < 0xa0) return CodePoint(b);
  if (b >= 0xc0 && b <= 0xdf) {
    codePoint_ = b & 0x1f;
    utf8Length_ = 2;
  } else if (b >= 0xe0 && b <= 0xef) {
    codePoint_ = b & 0x0f;
    utf8Length_ = 3;
  } else if (b >= 0xf0 && b <= 0xf7) {
    codePoint_ = b & 0x07;
    utf8Length_ = 4;
  } else {
    return;  // a continuation byte alone, or a byte no character begins with
  }
  utf8Left_ = utf8Length_ - 1;
  state_ = State::kUtf8;
}

void InputDecoder::Utf8(unsigned char b) {
  if ((b & 0xc0) != 0x80) {
    // A character cut short is dropped; this byte begins what follows.
    Done();
    return Ground(b);
  }
  codePoint_ = codePoint_ << 6 | (b & 0x3f);
  if (--utf8Left_ > 0) return;
  Done();
  // An overlong form (C1 81 for "A", E0 81 81, C0 8D for ENTER), a
  // surrogate or a number beyond Unicode is one broken character: it must
  // not type the ASCII it hides, and no field takes it.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint_ < kLeast[utf8Length_] || codePoint_ > 0x10ffff || (codePoint_ >= 0xd800 && codePoint_ <= 0xdfff))
    return;
  CodePoint(codePoint_);
}

// A character beyond ASCII. The C1 controls that introduce sequences (8-bit
// CSI, SS3 and the strings) begin the same sequences as their 7-bit forms.
void InputDecoder::CodePoint(char32_t cp) {
  switch (cp) {
    case 0x9b: return Introducer('[', true);
    case 0x8f: return Introducer('O', true);
    case 0x90: return Introducer('P', true);
    case 0x9d: return Introducer(']', true);
    case 0x98: return Introducer('X', true);
    case 0x9e: return Introducer('^', true);
    case 0x9f: return Introducer('_', true);
    default: return Key(KeyTextForChar(cp));
  }
}

// A sequence begins: kept in its 7-bit form, ESC and the letter.
void InputDecoder::Introducer(unsigned char b, bool eightBit) {
  seq_ = "\033";
  seq_ += static_cast<char>(b);
  eightBitIntroducer_ = eightBit;
  stringBody_ = false;
  lastStringByte_ = 0;
  state_ = b == '[' ? State::kCsi : b == 'O' ? State::kSs3 : State::kString;
}

void InputDecoder::Escape(unsigned char b) {
  if (givenUp_) {
    // Escape alone was a key. Only what a terminal sends unasked may be its
    // rest: a string answers a question, and the game asks none that a
    // string answers, so ], _ and ^ are the player's typing, as P and X are.
    if (b == '[' || b == 'O') {
      held_ = std::string(1, static_cast<char>(b));
      typing_ = true;
      return Introducer(b, false);
    }
    return Control(b);
  }
  if (seq_.size() == 1) {
    switch (b) {
      case '[': case 'O': case 'P': case ']': case '_': case '^': case 'X':
        return Introducer(b, false);
      case kEsc:
        Key("\033");  // the first Escape was alone
        return;
      default: break;
    }
    if (IsLetter(b)) {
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

// The terminal's own key strings come first, whatever form they have: one
// that is complete is the key, even where a control sequence would go on.
bool InputDecoder::OwnKey() {
  const auto found = keyTable_.find(seq_);
  if (found == keyTable_.end() || !found->second.second) return false;
  Key(found->second.first);
  Done();
  return true;
}

bool InputDecoder::LookUpKey() {
  const auto found = keyTable_.find(seq_);
  if (found == keyTable_.end()) return false;
  Key(found->second.first);
  return true;
}

// A control sequence has ended: a mouse report, a key in the table, or a
// key with modifiers or in a keyboard protocol's form.
void InputDecoder::ControlSequence() {
  const char final = seq_.back();
  const std::string_view body = std::string_view(seq_).substr(2, seq_.size() - 3);
  if (!body.empty() && body[0] == '<' && (final == 'M' || final == 'm')) return DecodeSgrMouse();
  if (LookUpKey()) return;
  DecodeModifiedKey(body, final);
}

// xterm's modifyOtherKeys form, ESC [ 27 ; modifiers ; character ~, the CSI
// u form, ESC [ key ; modifiers u, with kitty's parts (the shifted key, the
// event, the text), and the cursor and function keys with modifiers or an
// event (ESC [ 1 ; 1 : 2 A, Up repeated).
void InputDecoder::DecodeModifiedKey(std::string_view body, char final) {
  Parameters params;
  if (!ParseParameters(body, params)) return;
  const int first = Part(params, 0);
  const int modifierField = Part(params, 1);
  const int modifiers = modifierField > 0 ? modifierField - 1 : 0;
  // kitty's events: 1 a press, 2 a repeat, 3 a release, which is no key.
  if (Part(params, 1, 1) == 3) return;
  if (final == 'u') {
    if (first < 0) return;
    const auto key = static_cast<char32_t>(first);
    if (key >= kKittyKeypad0 && key < kKittyKeypad0 + std::size(kKittyKeypad)) {
      const KeypadKey& pad = kKittyKeypad[key - kKittyKeypad0];
      if (pad.ch) return TypedWithModifiers(static_cast<unsigned char>(pad.ch), modifiers & ~kShift);
      if (pad.scan && !(modifiers & ~(kCapsLock | kNumLock))) Key(Extended(pad.scan));
      return;
    }
    if (key >= kKittyF1 && key < kKittyF1 + std::size(kFunctionKeyScans)) {
      if (!(modifiers & ~(kCapsLock | kNumLock))) Key(Extended(kFunctionKeyScans[key - kKittyF1]));
      return;
    }
    // The rest of the private use area: lock keys, media keys, a modifier
    // key pressed alone.
    if (key >= 0xe000 && key <= 0xf8ff) return;
    const int shifted = Part(params, 0, 1);
    if (shifted > 0 && (modifiers & kShift)) return TypedWithModifiers(static_cast<char32_t>(shifted), modifiers & ~kShift);
    return TypedWithModifiers(key, modifiers);
  }
  if (final == '~' && first == 27) {
    const int ch = Part(params, 2);
    if (ch >= 0) TypedWithModifiers(static_cast<char32_t>(ch), modifiers);
    return;
  }
  // The cursor and function keys with Shift, Alt or Ctrl are keys the game
  // has no use for, as they always were; with a lock key or an event only,
  // they are the keys themselves.
  if (modifiers & ~(kCapsLock | kNumLock)) return;
  if (final == '~') {
    if (first < 0) return;
    const auto found = keyTable_.find("\033[" + std::to_string(first) + "~");
    if (found != keyTable_.end()) Key(found->second.first);
    return;
  }
  if (first != 1) return;
  for (const LetterKey& key : kLetterKeys)
    if (key.final == final) return Key(Extended(key.scan));
}

// A character typed with modifiers, as a terminal without these modes sends
// it: Shift+b is "B", Ctrl+h Backspace, Alt and a letter the PC's extended
// key, Alt with a control character Escape and that character.
void InputDecoder::TypedWithModifiers(char32_t ch, int modifiers) {
  if (IsLetter(ch)) {
    const bool shift = modifiers & kShift;
    const bool caps = modifiers & kCapsLock;
    if (shift != caps) {
      if (ch >= 'a') ch -= 'a' - 'A';
    } else if (shift && ch < 'a') {
      ch += 'a' - 'A';
    }
  } else if (modifiers & kShift) {
    ch = UsShifted(ch);
  }
  if (modifiers & kCtrl) ch = Controlled(ch);
  // The line's signal keys, sent past the line: the line's signal all the
  // same, with Alt too, as Escape and the character would give it.
  if (ch != 0 && ch < 0x80 && lineSignalCharacters_.find(static_cast<char>(ch)) != std::string::npos) {
    lineSignals += static_cast<char>(ch);
    return;
  }
  if (modifiers & kAltLike) {
    if (IsLetter(ch)) return Key(AltKeyText(static_cast<char>(ch)));
    if (ch >= 0x20 && ch != 0x7f) return;  // Escape and a character: a sequence the game has no use for
    Key("\033");
  }
  if (ch >= 0x80 && ch < 0xa0) return;  // a C1 control is no key
  Key(KeyTextForChar(ch));
}

void InputDecoder::DecodeSgrMouse() {
  // ESC [ < code ; column ; row, then M for a press or a motion, m for a release.
  Parameters params;
  const std::string_view body = std::string_view(seq_).substr(3, seq_.size() - 4);
  if (!ParseParameters(body, params) || params.size() != 3) return;
  for (const std::vector<int>& field : params)
    if (field.size() != 1 || field[0] < 0) return;
  speaksSgr_ = true;
  if (reporting_) pointer.Apply(MouseEventFor(params[0][0], params[1][0], params[2][0], seq_.back() == 'm'));
}

// ESC [ M, then the code, the column and the row, each plus 32. No terminal
// sends a byte below 32 there: then ESC [ M was a key of its own (st's
// Ctrl+Delete), and the bytes after it are what was typed next.
void InputDecoder::X10Byte(unsigned char b) {
  seq_ += static_cast<char>(b);
  if (b < 32) return NotAReport();
  if (seq_.size() < 6) return;
  int values[3];
  for (int i = 0; i < 3; ++i) values[i] = static_cast<unsigned char>(seq_[3 + i]) - 32;
  const bool givenUp = givenUp_;
  Done();
  if (givenUp) return;
  // A cell beyond the window, or one the form cannot name (the numbers
  // wrap past 223 in some terminals, so that column 306 reads as 50): the
  // report cannot be right, and it is ignored.
  auto right = [](int value, int window) {
    return value >= 1 && (window <= 0 || (value <= window && value + 256 > window));
  };
  if (!right(values[1], windowCols_) || !right(values[2], windowRows_)) return;
  pointer.Apply(MouseEventFor(values[0], values[1], values[2], false));
}

void InputDecoder::NotAReport() {
  const std::string rest = seq_.substr(3);
  Done();
  for (char c : rest) Byte(static_cast<unsigned char>(c));
}

}  // namespace console
