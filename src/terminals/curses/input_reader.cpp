// Reading the real terminal: straight from a descriptor that never blocks,
// and through ncurses only when a resize is to be learned; the wait after
// which the start of a sequence is taken for what it is.

#include "terminals/curses/input_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "terminals/curses/charset.h"
#include "terminals/curses/curses_terminal.h"
#include "terminals/curses/signals.h"

namespace console {
namespace {

// The sequences this terminal type sends for the keys the game knows.
void AddTerminalKeys(InputDecoder& decoder) {
  static constexpr struct {
    const char* capability;
    int code;
  } kKeys[] = {
      {"kcuu1", KEY_UP},    {"kcud1", KEY_DOWN},  {"kcub1", KEY_LEFT},  {"kcuf1", KEY_RIGHT},
      {"khome", KEY_HOME},  {"kend", KEY_END},    {"kpp", KEY_PPAGE},   {"knp", KEY_NPAGE},
      {"kich1", KEY_IC},    {"kdch1", KEY_DC},    {"kf1", KEY_F(1)},    {"kf2", KEY_F(2)},
      {"kf3", KEY_F(3)},    {"kf4", KEY_F(4)},    {"kf5", KEY_F(5)},    {"kf6", KEY_F(6)},
      {"kf7", KEY_F(7)},    {"kf8", KEY_F(8)},    {"kf9", KEY_F(9)},    {"kf10", KEY_F(10)},
      {"kf11", KEY_F(11)},  {"kf12", KEY_F(12)},  {"kbs", KEY_BACKSPACE}, {"kent", KEY_ENTER},
  };
  for (const auto& key : kKeys) {
    const char* sequence = tigetstr(key.capability);
    if (sequence && sequence != reinterpret_cast<char*>(-1))
      decoder.AddKey(sequence, KeyTextForCode(key.code));
  }
}

}  // namespace

int OpenKeyboard() {
  constexpr int kFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  const char* tty = ttyname(STDIN_FILENO);
  const int fd = tty ? open(tty, kFlags) : -1;
  return fd >= 0 ? fd : open("/dev/fd/0", kFlags);
}

bool EightBitLine() {
  return gHaveShellModes && (gShellModes.c_cflag & CSIZE) == CS8 && !(gShellModes.c_iflag & ISTRIP);
}

double MonotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

void DecodeMouse(bool on) { mousemask(on ? kMouseEvents : 0, nullptr); }

InputReader::InputReader(int fd, bool pollFirst, bool eightBits)
    : decoder_(Utf8Locale()), fd_(fd), pollFirst_(pollFirst), eightBits_(eightBits) {
  AddTerminalKeys(decoder_);
  decoder_.SetMouseReporting(false);
  if (tcgetattr(fd_, &lineModes_) == 0) decoder_.SetLineSignalCharacters(LineSignalCharacters(lineModes_));
}

void InputReader::Read() {
  bool any = false;
  while (!drained_) {
    if (pollFirst_) {
      pollfd fd = {fd_, POLLIN, 0};
      if (poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN)) {
        drained_ = true;
        break;
      }
    }
    const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    // A read that does not fill the buffer has taken all there was.
    if (n < static_cast<ssize_t>(buffer_.size())) drained_ = true;
    if (n <= 0) break;
    Feed(std::string_view(buffer_.data(), static_cast<size_t>(n)));
    any = true;
  }
  Settle(any);
}

bool InputReader::ReadThroughCurses() {
  std::string bytes;
  bool resized = false;
  for (;;) {
    wtimeout(stdscr, 0);
    const int ch = wgetch(stdscr);
    if (ch == ERR) {
      drained_ = true;
      break;
    }
    if (ch == KEY_RESIZE) {
      resized = true;
      drained_ = false;
      break;
    }
    if (ch >= 0 && ch <= 0xff) bytes += static_cast<char>(ch);
  }
  Feed(bytes);
  Settle(!bytes.empty());
  return resized;
}

void InputReader::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  // An X10 report names a cell of the window as it is now.
  if (!fixedWindow_) decoder_.SetWindow(LINES, COLS);
  if (eightBits_) {
    decoder_.Feed(bytes);
  } else {
    std::string seven(bytes);
    for (char& c : seven) c = static_cast<char>(c & 0x7f);
    decoder_.Feed(seven);
  }
  RaiseLineSignals();
}

void InputReader::RaiseLineSignals() {
  const std::string signals = std::move(decoder_.lineSignals);
  decoder_.lineSignals.clear();
  for (char c : signals) RaiseLineSignal(lineModes_, c, fd_);
}

void InputReader::Settle(bool anyBytes) {
  const double now = MonotonicSeconds();
  if (anyBytes) {
    lastByte_ = now;
  } else if (decoder_.Pending() && now - lastByte_ >= decoder_.RestWait()) {
    // Escape alone, or the start of a sequence whose rest has not come;
    // or the tail of one given up, which can no longer come.
    decoder_.Flush();
  }
}

}  // namespace console
