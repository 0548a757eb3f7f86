#pragma once
// The Windows console's input records turned into the game's key texts,
// mouse state and resizes. Free of windows.h: the device copies each
// INPUT_RECORD into a ConsoleRecord, in Windows' own numbers, so that the
// decoding is tested on every machine the game is built on.

#include <cstdint>
#include <deque>
#include <string>

#include "terminals/key_decoder.h"
#include "terminals/pointer.h"

namespace console {

// The numbers Windows gives what a record carries.
namespace win {
// dwControlKeyState
inline constexpr unsigned kRightAlt = 0x01;
inline constexpr unsigned kLeftAlt = 0x02;
inline constexpr unsigned kRightCtrl = 0x04;
inline constexpr unsigned kLeftCtrl = 0x08;
inline constexpr unsigned kShift = 0x10;
// dwButtonState
inline constexpr unsigned kLeftButton = 0x01;
inline constexpr unsigned kRightButton = 0x02;
inline constexpr unsigned kMiddleButton = 0x04;
// dwEventFlags
inline constexpr unsigned kMouseMoved = 0x01;
inline constexpr unsigned kDoubleClick = 0x02;
inline constexpr unsigned kWheeled = 0x04;
inline constexpr unsigned kHorizontalWheeled = 0x08;
// Virtual-key codes
inline constexpr unsigned kVkMenu = 0x12;  // Alt
inline constexpr unsigned kVkPageUp = 0x21;
inline constexpr unsigned kVkPageDown = 0x22;
inline constexpr unsigned kVkEnd = 0x23;
inline constexpr unsigned kVkHome = 0x24;
inline constexpr unsigned kVkLeft = 0x25;
inline constexpr unsigned kVkUp = 0x26;
inline constexpr unsigned kVkRight = 0x27;
inline constexpr unsigned kVkDown = 0x28;
inline constexpr unsigned kVkInsert = 0x2D;
inline constexpr unsigned kVkDelete = 0x2E;
inline constexpr unsigned kVkF1 = 0x70;
inline constexpr unsigned kVkF12 = 0x7B;
// Console input modes
inline constexpr unsigned kInsertMode = 0x0020;
inline constexpr unsigned kQuickEditMode = 0x0040;
inline constexpr unsigned kExtendedFlags = 0x0080;
}  // namespace win

// One input record, as the console read it.
struct ConsoleRecord {
  enum class Kind { kKey, kMouse, kBufferSize, kFocus, kOther };
  Kind kind = Kind::kOther;
  // A key: down or up, how many times, its virtual-key code, the UTF-16
  // unit the keyboard layout made of it (0: none) and the modifiers.
  bool keyDown = false;
  int repeat = 1;
  unsigned virtualKey = 0;
  char16_t unit = 0;
  unsigned controls = 0;
  // The mouse: the cell in the buffer, the buttons held and how it moved.
  int x = 0;
  int y = 0;
  unsigned buttons = 0;
  unsigned flags = 0;
  // The buffer's new size.
  int cols = 0;
  int rows = 0;
  // Focus gained (true) or lost.
  bool focus = false;
};

class RecordDecoder {
 public:
  RecordDecoder() : terminal_(true) {}

  // The console sends what a terminal would (ENABLE_VIRTUAL_TERMINAL_INPUT):
  // each key's characters are the bytes of its sequence, for the key decoder.
  void SetTerminalInput(bool on) { terminalInput_ = on; }
  bool TerminalInput() const { return terminalInput_; }
  // The window's top-left cell in the buffer, which mouse cells count from,
  // and the window's size in cells.
  void SetWindow(int left, int top, int cols, int rows);
  void SetMouseReporting(bool on);

  // `now`: when the record was read, in seconds; only bytes given to the
  // key decoder count as the rest of a sequence arriving, so a key's
  // release, the mouse or focus do not put off the give-up.
  void Decode(const ConsoleRecord& record, double now = 0);
  // What the key decoder holds of a sequence begun, and how long its rest
  // may take (negative: nothing waits); Flush gives up on it.
  bool Pending() const { return terminal_.Pending(); }
  double RestWait() const { return terminal_.RestWait(); }
  void Flush() { terminal_.Flush(); }
  // When the rest of a sequence begun is given up on, if none comes.
  double GiveUpAt() const { return fedAt_ + RestWait(); }
  // Gives up on a sequence whose rest has not come by `now`.
  void GiveUpIfQuiet(double now) {
    if (Pending() && now >= GiveUpAt()) Flush();
  }

  std::deque<std::string>& Keys() { return terminal_.keys; }
  Pointer& Mouse() { return terminal_.pointer; }

  // A buffer-size record came since this was last cleared.
  bool resized = false;
  // Ctrl-C typed as a key (the console passes it on when it is not told to
  // make a signal of it).
  bool interrupted = false;

 private:
  void Key(const ConsoleRecord& record);
  void MouseRecord(const ConsoleRecord& record);

  InputDecoder terminal_;
  bool terminalInput_ = false;
  bool reporting_ = true;
  int left_ = 0;
  int top_ = 0;
  unsigned held_ = 0;  // the buttons held at the last mouse record
  double now_ = 0;     // when the record being decoded was read
  double fedAt_ = 0;   // when bytes were last given to the key decoder
};

// The key text of a key that has no character: character 0 and the PC scan
// code of the cursor, editing and function keys; "" for any other.
std::string KeyTextForVirtualKey(unsigned virtualKey);

}  // namespace console
