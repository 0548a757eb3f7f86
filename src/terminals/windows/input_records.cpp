#include "terminals/windows/input_records.h"

#include <algorithm>

#include "console/cp437.h"

namespace console {
namespace {

std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

bool Surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace

std::string KeyTextForVirtualKey(unsigned virtualKey) {
  switch (virtualKey) {
    case win::kVkUp: return Extended(72);
    case win::kVkDown: return Extended(80);
    case win::kVkLeft: return Extended(75);
    case win::kVkRight: return Extended(77);
    case win::kVkHome: return Extended(71);
    case win::kVkEnd: return Extended(79);
    case win::kVkPageUp: return Extended(73);
    case win::kVkPageDown: return Extended(81);
    case win::kVkInsert: return Extended(82);
    case win::kVkDelete: return Extended(83);
    case win::kVkF12 - 1: return Extended(133);
    case win::kVkF12: return Extended(134);
    default:
      if (virtualKey >= win::kVkF1 && virtualKey < win::kVkF1 + 10) return Extended(59 + static_cast<int>(virtualKey - win::kVkF1));
      return "";
  }
}

void RecordDecoder::SetWindow(int left, int top, int cols, int rows) {
  left_ = left;
  top_ = top;
  terminal_.SetWindow(rows, cols);
}

void RecordDecoder::SetMouseReporting(bool on) {
  reporting_ = on;
  held_ = 0;
  terminal_.SetMouseReporting(on);
}

void RecordDecoder::Decode(const ConsoleRecord& record, double now) {
  now_ = now;
  switch (record.kind) {
    case ConsoleRecord::Kind::kKey: return Key(record);
    case ConsoleRecord::Kind::kMouse: return MouseRecord(record);
    case ConsoleRecord::Kind::kBufferSize: resized = true; return;
    case ConsoleRecord::Kind::kFocus:
      // Buttons let go in another window were never reported here.
      if (!record.focus && held_ != 0) {
        held_ = 0;
        MouseEvent release;
        release.row = Mouse().Report().row;
        release.col = Mouse().Report().col;
        release.change = MouseEvent::Change::kRelease;
        release.button = MouseEvent::Button::kAll;
        Mouse().Apply(release);
      }
      return;
    case ConsoleRecord::Kind::kOther: return;
  }
}

void RecordDecoder::Key(const ConsoleRecord& record) {
  const char16_t unit = record.unit;
  // Characters made of more than one unit are none that code page 437 has.
  if (Surrogate(unit)) return;
  if (terminalInput_) {
    // Only what the key types: its sequence's bytes, once per repeat.
    if (!record.keyDown || unit == 0) return;
    fedAt_ = now_;
    for (int i = 0; i < std::clamp(record.repeat, 1, 32); ++i) terminal_.Feed(Utf8(static_cast<char32_t>(unit)));
    return;
  }
  std::string key;
  if (!record.keyDown) {
    // A character typed as Alt and its number on the keypad comes with
    // Alt's release.
    if (record.virtualKey != win::kVkMenu || unit == 0) return;
    key = KeyTextForChar(unit);
  } else if (!(key = KeyTextForVirtualKey(record.virtualKey)).empty()) {
  } else {
    const bool alt = (record.controls & (win::kLeftAlt | win::kRightAlt)) != 0;
    const bool ctrl = (record.controls & (win::kLeftCtrl | win::kRightCtrl)) != 0;
    const unsigned vk = record.virtualKey;
    // Alt and a letter is the PC's extended key; AltGr (Windows reports
    // it as Alt with Ctrl) types what the layout puts on it.
    if (alt && !ctrl && vk >= 'A' && vk <= 'Z') {
      key = AltKeyText(static_cast<char>(vk));
    } else if (unit == 3 && ctrl) {
      interrupted = true;
      return;
    } else if (unit != 0) {
      // A dead key's own record has no character: the key after it
      // brings the one the two make.
      key = KeyTextForChar(unit);
    }
  }
  if (key.empty()) return;
  for (int i = 0; i < std::clamp(record.repeat, 1, 32); ++i) Keys().push_back(key);
}

void RecordDecoder::MouseRecord(const ConsoleRecord& record) {
  if (!reporting_) return;
  // The wheels' records carry the wheel's turn where the buttons are.
  if (record.flags & (win::kWheeled | win::kHorizontalWheeled)) return;
  MouseEvent event;
  event.row = record.y - top_ + 1;
  event.col = record.x - left_ + 1;
  if (event.row < 1 || event.col < 1) return;
  const unsigned buttons = record.buttons & (win::kLeftButton | win::kRightButton | win::kMiddleButton);
  const unsigned changed = buttons ^ held_;
  held_ = buttons;
  if (changed == 0) return Mouse().Apply(event);
  const struct {
    unsigned bit;
    MouseEvent::Button button;
  } kButtons[] = {{win::kLeftButton, MouseEvent::Button::kLeft},
                  {win::kMiddleButton, MouseEvent::Button::kMiddle},
                  {win::kRightButton, MouseEvent::Button::kRight}};
  for (const auto& b : kButtons) {
    if (!(changed & b.bit)) continue;
    event.button = b.button;
    event.change = (buttons & b.bit) ? MouseEvent::Change::kPress : MouseEvent::Change::kRelease;
    Mouse().Apply(event);
  }
}

}  // namespace console
