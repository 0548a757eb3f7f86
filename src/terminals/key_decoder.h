#pragma once
// Turning what a terminal sends into the game's key texts and mouse state.
// Free of curses, so it can be tested and fuzzed on its own.

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "terminals/pointer.h"
#include "console/terminal.h"

namespace console {

// The key text of a typed character: ENTER (13 or 10) is 13, Backspace (127
// or 8) is 8; other characters as their code page 437 code; "" for a
// character the game cannot show.
std::string KeyTextForChar(char32_t ch);

// The key text of Alt and a letter, as the PC keyboard gives it: character 0
// and the scan code of the letter's key; "" for any other character.
std::string AltKeyText(char letter);

// How long the rest of a sequence may take to come. Escape alone, or Escape
// and one letter (Alt and the letter, or the start of a sequence), waits a
// moment only: a player's key must not wait long. Once a sequence has begun
// for certain, its rest is waited for long enough to cross a slow link's
// retransmit, and the sequence is dropped whole if it never ends.
inline constexpr double kEscapeAloneSeconds = 0.15;
inline constexpr double kSequenceRestSeconds = 2.0;
// How long after a sequence was given up, and after each byte of its tail,
// the rest may still come and be dropped (see Flush).
inline constexpr double kTailSeconds = 2.0;

// Decodes the bytes of a terminal into key texts and mouse reports. Keys are
// the terminal's own sequences (AddKey), which come first, and the common
// forms of the cursor, editing and function keys, the keys xterm's
// modifyOtherKeys mode and the CSI u forms (kitty's keyboard protocol among
// them) send, as the same keys typed without those modes would give; mouse
// reports come in the SGR and the X10 form; Alt and a letter is one
// extended key. Any other escape sequence (control sequences, device and
// operating system strings, paste markers), in 7-bit or 8-bit form, is
// dropped whole, and so is a report that makes no sense. The 8-bit
// introducers begin their sequences in UTF-8 too, raw or encoded: a raw
// one is no character, and what follows it is a sequence, not typing.
// Malformed UTF-8 is a character no field takes.
class InputDecoder {
 public:
  explicit InputDecoder(bool utf8);

  // The sequence a key of this terminal sends, and its key text.
  void AddKey(std::string_view sequence, std::string keyText);
  // Decodes `bytes`; a sequence cut short waits for the rest.
  void Feed(std::string_view bytes);
  // The rest of a sequence is not coming (the terminal has been quiet for
  // RestWait(), or the input has ended): Escape alone is a key, Escape and a
  // letter is Alt and the letter, the rest is dropped.
  //
  // A slow link may still deliver that rest later, a byte at a time, and it
  // must not be typed. So what was given up is followed on, byte by byte and
  // read after read, and dropped when it ends, while a byte that cannot
  // continue it is typed at once. Its rest may come RestWait() after the
  // last byte (kTailSeconds after the give-up, then after each byte of the
  // tail); the next Flush() ends the wait.
  //
  // After Escape alone, only ESC [ and ESC O (the keys, the mouse reports
  // and the cursor-position answer) are followed: a string (ESC ], ESC ^,
  // ESC _, ESC P, ESC X) comes only as the answer to a question, and the
  // game asks none, so ], ^, _, P and X are what the player types next. A [ or an O that nothing continues was the player's key, and is
  // typed; a lowercase letter right after it, or right after Alt+O, is
  // typing too: no key sends ESC O and a lowercase letter with the keypad
  // as the game leaves it, while a name such as "Olga" does. So is a
  // capital after the O that no key's ESC O ends with ("OK", "OTTO").
  void Flush();
  // Whether a sequence is under way, or the tail of one given up may still come.
  bool Pending() const { return state_ != State::kGround; }
  // How long after the last byte the rest of what has begun may still come,
  // in seconds; negative when nothing waits.
  double RestWait() const;

  // Whether the game has mouse reports on (on until told otherwise): only
  // then is ESC [ M the start of an X10 report, and only then do reports
  // move the pointer.
  void SetMouseReporting(bool on) { reporting_ = on; }
  // The terminal's window in cells (0: not known), which every X10 report
  // must fall in.
  void SetWindow(int rows, int cols) {
    windowRows_ = rows;
    windowCols_ = cols;
  }

  // The characters the terminal's line turns into signals (its interrupt,
  // quit and suspend characters: Ctrl-C, Ctrl-\ and Ctrl-Z by default). The
  // line never sees them when a keyboard mode sends them as a sequence
  // (ESC [ 27 ; 5 ; 99 ~, ESC [ 99 ; 5 u), so they are no keys then: they
  // are put in `lineSignals`, for the reader to do what the line would.
  void SetLineSignalCharacters(std::string characters) { lineSignalCharacters_ = std::move(characters); }

  std::deque<std::string> keys;
  Pointer pointer;
  std::string lineSignals;

 private:
  enum class State { kGround, kUtf8, kEscape, kCsi, kCsiLinux, kX10, kSs3, kString, kStringEscape };

  void Byte(unsigned char b);
  void Step(unsigned char b);
  void Ground(unsigned char b);
  void Utf8(unsigned char b);
  void Escape(unsigned char b);
  void Introducer(unsigned char b, bool eightBit);
  void CodePoint(char32_t cp);
  void Control(unsigned char b);
  void Done();
  void Key(std::string key);
  bool OwnKey();
  void ControlSequence();
  bool LookUpKey();
  void DecodeModifiedKey(std::string_view body, char final);
  void TypedWithModifiers(char32_t ch, int modifiers);
  void DecodeSgrMouse();
  void X10Byte(unsigned char b);
  void NotAReport();
  void Abandon();

  bool utf8_;
  State state_ = State::kGround;
  std::string seq_;
  bool stringBody_ = false;
  bool eightBitIntroducer_ = false;
  unsigned char lastStringByte_ = 0;
  char32_t codePoint_ = 0;
  int utf8Length_ = 0;
  int utf8Left_ = 0;
  bool reporting_ = true;
  bool speaksSgr_ = false;
  int windowRows_ = 0;
  int windowCols_ = 0;
  // The sequence under way was given up: it is followed to its end, and
  // what it gives is dropped.
  bool givenUp_ = false;
  // What was given up was keyed (Escape alone, Alt+O): the player may be
  // typing after it.
  bool typing_ = false;
  // The [ or O that followed Escape alone, a key should it begin nothing.
  std::string held_;
  double tailWait_ = 0;
  std::string lineSignalCharacters_;
  // value: the key text, and whether the terminal itself named the sequence
  std::map<std::string, std::pair<std::string, bool>, std::less<>> keyTable_;
};

}  // namespace console
