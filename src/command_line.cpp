#include "command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/visible_text.h"

const char kUsage[] =
    "usage: blackjack [--ascii] [--no-mouse] [--palette=pc|terminal] [--seed N]\n"
    "       blackjack --help | --version\n";

const char kHelp[] =
    "usage: blackjack [--ascii] [--no-mouse] [--palette=pc|terminal] [--seed N]\n"
    "       blackjack --help | --version\n"
    "  --ascii     draw the cards and frames in plain ASCII\n"
    "  --no-mouse  play with the keyboard alone\n"
    "  --palette=pc|terminal\n"
    "              the PC's own colours (pc, the default), or the terminal's\n"
    "              sixteen as its theme has them\n"
    "  --seed N    shuffle a shoe that can be replayed (N a whole number)\n"
    "  --help      show this help\n"
    "  --version   show the version\n";

const char kLicenceNotice[] =
    "Copyright (c) 2026 the Blackjack developers\n"
    "License MIT: <https://opensource.org/license/mit>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

const char kReportBugs[] = "Report bugs to: <https://github.com/blackjack-developers/blackjack/issues>\n";

int PrintAnswer(std::string_view text, std::FILE* out, std::FILE* errors) {
  errno = 0;
  // The stream's buffer holds the answer until the flush, where a full
  // device first refuses it.
  if (std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0) return 0;
  const int error = errno;
  std::fprintf(errors, "blackjack: write error%s%s\n", error ? ": " : "", error ? std::strerror(error) : "");
  return 1;
}

namespace {

enum class Option { kAscii, kNoMouse, kPalette, kSeed, kHelp, kVersion };

struct OptionEntry {
  std::string_view name;
  bool takesValue;
  Option option;
};
constexpr OptionEntry kOptions[] = {
    {"ascii", false, Option::kAscii},     {"no-mouse", false, Option::kNoMouse}, {"palette", true, Option::kPalette},
    {"seed", true, Option::kSeed},       {"help", false, Option::kHelp},        {"version", false, Option::kVersion},
};

// A long option by its whole name or by a beginning that no other option
// shares, as getopt_long takes them; nullptr when it names none.
const OptionEntry* FindOption(std::string_view name) {
  const OptionEntry* found = nullptr;
  for (const auto& entry : kOptions) {
    if (entry.name == name) return &entry;
    if (!name.empty() && entry.name.starts_with(name)) {
      if (found) return nullptr;
      found = &entry;
    }
  }
  return found;
}

// Up to 15 digits: every such number is exact as a real, so the page's
// ?seed=N and the terminal's --seed N deal the same shoe.
std::optional<double> SeedNumber(const char* text) {
  std::size_t digits = 0;
  while (text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 15 || text[digits] != '\0') return std::nullopt;
  return std::strtod(text, nullptr);
}

}  // namespace

// The options are read here rather than by the C library's getopt_long, so
// that every system words a refused option alike.
CommandLine ParseCommandLine(int argc, char* argv[]) {
  CommandLine line;
  auto refuse = [&line](std::string error) {
    line.action = CommandLine::Action::kUsageError;
    line.error = std::move(error);
    return line;
  };
  int next = 1;
  // Options end at the first operand, or after "--".
  for (; next < argc; ++next) {
    const char* arg = argv[next];
    if (std::strcmp(arg, "--") == 0) {
      ++next;
      break;
    }
    if (arg[0] != '-' || arg[1] == '\0') break;
    if (arg[1] != '-') {
      // A short option: the game has none; its letter is named as it may
      // stand in a group such as -ax.
      const unsigned char letter = static_cast<unsigned char>(arg[1]);
      return refuse("unknown option " + (letter > ' ' && letter < 0x7F ? std::string("-") + arg[1]
                                                                        : console::VisibleText(arg)));
    }
    const std::string_view text(arg + 2);
    const std::size_t equals = text.find('=');
    const auto* entry = FindOption(text.substr(0, equals));
    if (!entry || (equals != std::string_view::npos && !entry->takesValue)) {
      return refuse("unknown option " + console::VisibleText(arg));
    }
    const char* value = nullptr;
    if (entry->takesValue) {
      if (equals != std::string_view::npos) {
        value = arg + 2 + equals + 1;
      } else if (next + 1 < argc) {
        value = argv[++next];
      } else {
        return refuse("option " + console::VisibleText(arg) + " needs a value");
      }
    }
    switch (entry->option) {
      case Option::kAscii: line.ascii = true; break;
      case Option::kNoMouse: line.noMouse = true; break;
      case Option::kPalette:
        if (std::strcmp(value, "pc") == 0 || std::strcmp(value, "terminal") == 0) {
          line.terminalPalette = value[0] == 't';
        } else {
          return refuse("the palette is pc or terminal, not \"" + console::VisibleText(value) + "\"");
        }
        break;
      case Option::kSeed:
        line.seed = SeedNumber(value);
        if (!line.seed) {
          return refuse("the seed must be a whole number of up to 15 digits, not \"" + console::VisibleText(value) +
                        "\"");
        }
        break;
      case Option::kHelp: line.action = CommandLine::Action::kHelp; break;
      case Option::kVersion: line.action = CommandLine::Action::kVersion; break;
    }
  }
  if (next < argc) return refuse("unexpected argument \"" + console::VisibleText(argv[next]) + "\"");
  return line;
}
