#pragma once
// The real terminal's input: the bytes read straight from a descriptor that
// never blocks, decoded into the game's key texts and the pointer's state.
// Part of the curses backend.

#include <curses.h>
#include <termios.h>

#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "terminals/key_decoder.h"

namespace console {

// How long ncurses waits for what follows an Escape, when it reads: as long
// as the game's own decoding waits after Escape alone.
inline constexpr int kEscapeDelayMs = static_cast<int>(kEscapeAloneSeconds * 1000);

// The mouse reports the game asks for: the three buttons' presses and
// releases, and the pointer's moves.
inline constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED |
                                        BUTTON2_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED |
                                        REPORT_MOUSE_POSITION;

// The terminal's input opened a second time, not blocking, so that a read
// takes what has come and never waits (the shell's own descriptor stays as
// it was); -1 when it cannot be.
int OpenKeyboard();

// ncurses keeps the eighth bit of what is typed when the shell's line is
// eight bits wide and does not strip it, as every terminal's is.
bool EightBitLine();

double MonotonicSeconds();

// Lets ncurses decode mouse reports, or not.
void DecodeMouse(bool on);

// What the terminal has sent, decoded into key texts and the pointer's state.
// The game's terminal and DecodeTerminalInput both read through this: the
// bytes straight from a descriptor that never blocks, a few thousand at a
// read, and through ncurses only when a resize is to be learned.
class InputReader {
 public:
  // `eightBits`: the line passes all eight bits of a byte, as ncurses takes
  // it to when the shell's line is CS8 and does not strip.
  InputReader(int fd, bool pollFirst, bool eightBits);

  std::deque<std::string>& Keys() { return decoder_.keys; }
  Pointer& Mouse() { return decoder_.pointer; }

  // Reads everything that has arrived. Once a read has left the terminal
  // empty, nothing new can be read before the next wait: what arrives
  // meanwhile ends that wait at once, so the terminal is not asked again.
  void Read();

  // A resize has come: ncurses learns of it at its next read, resizes its
  // screens and reports it before the keys that follow it (true, those keys
  // still waiting to be read).
  bool ReadThroughCurses();

  // The game has waited or drawn: the terminal may have sent more since.
  void Waited() { drained_ = false; }

  // Bytes the terminal sent before the reader was there, read in order
  // before its own.
  void TakeEarlier(std::string_view bytes) {
    Feed(bytes);
    Settle(!bytes.empty());
  }

  // The input has ended: a sequence cut short is not waiting for its rest,
  // nor one given up for its tail.
  void EndOfInput() {
    while (decoder_.Pending()) decoder_.Flush();
  }

  // When the start of a sequence read so far is taken for what it is (an
  // Escape alone) or given up if its rest has not come, or when the tail of
  // one given up can no longer come; negative when none waits.
  double FlushAt() const { return decoder_.Pending() ? lastByte_ + decoder_.RestWait() : -1.0; }

  // Mouse reporting is on or off: ESC [ M begins a report only while it is on.
  void SetMouseReporting(bool on) { decoder_.SetMouseReporting(on); }
  // The window X10 reports must fall in, for good; otherwise the window's
  // size as ncurses knows it at each read.
  void SetWindow(int rows, int cols) {
    fixedWindow_ = true;
    decoder_.SetWindow(rows, cols);
  }

 private:
  void Feed(std::string_view bytes);
  void Settle(bool anyBytes);
  void RaiseLineSignals();

  InputDecoder decoder_;
  int fd_;
  bool pollFirst_;
  bool eightBits_;
  bool drained_ = false;
  bool fixedWindow_ = false;
  double lastByte_ = 0;
  // The line's settings, whose signal keys a keyboard mode sends past it.
  termios lineModes_{};
  std::array<char, 4096> buffer_{};
};

}  // namespace console
