// The width the terminal gives the frame and suit characters, learnt from
// where it reports the cursor around them.

#include "terminals/curses/ambiguous_width.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>

#include "console/cp437.h"
#include "terminals/curses/input_reader.h"
#include "terminals/curses/signals.h"

namespace console {
namespace {

// How far `text` goes as the start of a report, ESC [ digits ; digits R:
// 1 when it is one whole, 0 while it may still become one, -1 when it
// cannot.
int ReportSoFar(const std::string& text, ProbeAnswers::Position& position) {
  if (text.size() < 2) return text == "\033" ? 0 : -1;
  if (text[1] != '[') return -1;
  int numbers[2] = {0, 0};
  int field = 0;
  bool digits = false;
  for (std::size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      numbers[field] = numbers[field] * 10 + (c - '0');
      if (numbers[field] > 9999) return -1;
      digits = true;
    } else if (c == ';' && field == 0 && digits) {
      field = 1;
      digits = false;
    } else if (c == 'R' && field == 1 && digits && i + 1 == text.size()) {
      position = {numbers[0], numbers[1]};
      return 1;
    } else {
      return -1;
    }
  }
  return 0;
}

}  // namespace

void ProbeAnswers::Take(std::string_view bytes) {
  for (const char c : bytes) {
    if (partial.empty() && c != '\033') {
      typed += c;
      continue;
    }
    partial += c;
    Position position{};
    const int so = ReportSoFar(partial, position);
    if (so == 1) {
      positions.push_back(position);
      partial.clear();
    } else if (so < 0) {
      // A key's sequence, not a report: the game decodes it. A new Escape
      // may begin a report.
      const bool again = partial.size() > 1 && c == '\033';
      typed += again ? partial.substr(0, partial.size() - 1) : partial;
      partial = again ? "\033" : "";
    }
  }
}

void ProbeAnswers::End() {
  typed += partial;
  partial.clear();
}

bool DrawnWide(const std::vector<ProbeAnswers::Position>& positions) {
  for (std::size_t i = 1; i < positions.size(); ++i)
    if (positions[i].row == positions[i - 1].row && positions[i].col - positions[i - 1].col == 2) return true;
  return false;
}

bool AmbiguousDrawnWide(int waitMs, std::string& typed) {
  // A frame's line and a suit; the cursor comes back and the line is wiped.
  constexpr unsigned char kFrameLine = 205, kHeart = 3;
  constexpr int kReports = 3;
  std::string probe = "\0337\033[6n";
  for (unsigned char glyph : {kFrameLine, kHeart}) {
    AppendGlyphUtf8(probe, glyph);
    probe += "\033[6n";
  }
  probe += "\0338\033[K";
  WriteToTerminal(probe);
  ProbeAnswers answers;
  const double until = MonotonicSeconds() + waitMs / 1000.0;
  while (static_cast<int>(answers.positions.size()) < kReports && !gExitSignal) {
    const int left = static_cast<int>((until - MonotonicSeconds()) * 1000.0);
    if (left <= 0) break;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gWakePipe[0], POLLIN, 0}};
    if (poll(fds, gWakePipe[0] >= 0 ? 2 : 1, left) <= 0) continue;
    // A signal's flag says what it was; the game's own wait heeds it.
    if (fds[1].revents & POLLIN) DrainWakePipe();
    if (!(fds[0].revents & POLLIN)) {
      if (fds[0].revents) break;  // the terminal is gone
      continue;
    }
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    answers.Take(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  answers.End();
  typed += answers.typed;
  return DrawnWide(answers.positions);
}

}  // namespace console
