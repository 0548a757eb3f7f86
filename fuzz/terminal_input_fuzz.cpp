// Whatever a terminal sends (keys, mouse reports, line noise), the game's
// reading code gets through it: ncurses and our decoding end on every input,
// give only key texts the game knows, and keep the pointer on the table.

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "terminals/curses/curses_terminal.h"
#include "terminals/key_decoder.h"
#include "console/screen.h"

namespace {

// xterm reports the mouse in SGR form; tmux and screen in the X10 form.
const char* const kTerms[] = {"xterm-256color", "tmux-256color", "screen"};

[[noreturn]] void Fail(const char* term, const char* what) {
  std::fprintf(stderr, "TERM=%s: %s\n", term, what);
  std::abort();
}

// One character, or character 0 and a scan code for an extended key.
bool IsKeyText(const std::string& key) {
  return key.size() == 1 || (key.size() == 2 && key[0] == '\0' && key[1] != '\0');
}

void Feed(console::InputDecoder& decoder, std::string_view bytes) {
  decoder.SetLineSignalCharacters("\x03\x1c\x1a");
  decoder.SetMouseReporting(true);
  decoder.Feed(bytes);
}

// Once the input has ended, nothing waits, and every key stands for a byte.
void Check(console::InputDecoder& decoder, std::size_t size, const char* how) {
  for (int i = 0; decoder.Pending(); ++i) {
    if (i > 8) Fail(how, "the decoder never settles");
    decoder.Flush();
  }
  if (decoder.keys.size() + decoder.lineSignals.size() > size) Fail(how, "more keys than bytes");
  for (const std::string& key : decoder.keys)
    if (!IsKeyText(key)) Fail(how, "a key text the game does not know");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The player's locale, so that multibyte characters are decoded too.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const char* term : kTerms) {
    const console::DecodedInput in = console::DecodeTerminalInput(term, bytes);
    if (!in.opened) Fail(term, "the terminal type did not open");
    if (in.bytesRead != size) Fail(term, "not every byte reached the decoder");
    // Every key text stands for at least one byte the terminal sent.
    if (in.keys.size() > size) Fail(term, "more keys than bytes");
    for (const std::string& key : in.keys)
      if (!IsKeyText(key)) Fail(term, "a key text the game does not know");
    // A game polling afterwards is done after one poll per report at most,
    // and never sees the pointer off the table.
    if (in.polls.empty() || in.polls.size() > size + 1) Fail(term, "the polls never settle");
    for (const console::MouseReport& m : in.polls)
      if (m.row < 1 || m.row > console::kRows || m.col < 1 || m.col > console::kCols)
        Fail(term, "the pointer left the table");
  }
  // The same bytes with the reader giving up between two reads, as over a
  // slow link, and before every byte, as through a relay that delays each:
  // the tail of what was given up must not break the decoding.
  if (size > 1) {
    const std::size_t cut = 1 + data[0] % (size - 1);
    console::InputDecoder split(true);
    Feed(split, bytes.substr(0, cut));
    split.Flush();
    Feed(split, bytes.substr(cut));
    Check(split, size, "split");
    console::InputDecoder trickled(true);
    for (std::size_t i = 0; i < size; ++i) {
      trickled.Flush();
      Feed(trickled, bytes.substr(i, 1));
    }
    Check(trickled, size, "a byte at a time");
  }
  return 0;
}
