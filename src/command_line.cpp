#include "command_line.h"

#include <getopt.h>

#include <cstdlib>

#include "console/visible_text.h"

const char kUsage[] =
    "usage: blackjack [--ascii] [--no-mouse] [--seed N]\n"
    "       blackjack --help | --version\n";

const char kHelp[] =
    "usage: blackjack [--ascii] [--no-mouse] [--seed N]\n"
    "       blackjack --help | --version\n"
    "  --ascii     draw the cards and frames in plain ASCII\n"
    "  --no-mouse  play with the keyboard alone\n"
    "  --seed N    shuffle a shoe that can be replayed (N a whole number)\n"
    "  --help      show this help\n"
    "  --version   show the version\n";

namespace {

enum Option { kAscii = 1, kNoMouse, kSeed, kHelpOption, kVersion };

// Up to 15 digits: every such number is exact as a real, so the page's
// ?seed=N and the terminal's --seed N deal the same shoe.
std::optional<double> SeedNumber(const char* text) {
  std::size_t digits = 0;
  while (text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 15 || text[digits] != '\0') return std::nullopt;
  return std::strtod(text, nullptr);
}

// The option getopt_long refused: a short one by its letter (it may stand in
// a group such as -ax), a long one as it was typed.
std::string Given(char* argv[]) {
  if (optopt > ' ' && optopt < 0x7F) return std::string("-") + static_cast<char>(optopt);
  return console::VisibleText(argv[optind - 1]);
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* argv[]) {
  static const option kOptions[] = {
      {"ascii", no_argument, nullptr, kAscii},      {"no-mouse", no_argument, nullptr, kNoMouse},
      {"seed", required_argument, nullptr, kSeed},  {"help", no_argument, nullptr, kHelpOption},
      {"version", no_argument, nullptr, kVersion},  {nullptr, 0, nullptr, 0},
  };
  CommandLine line;
  auto refuse = [&line](std::string error) {
    line.action = CommandLine::Action::kUsageError;
    line.error = std::move(error);
    return line;
  };
  // The messages are the game's own; every run parses afresh.
  opterr = 0;
  optind = 0;
  // "+": options end at the first operand; ":": a missing seed is told apart.
  for (int got; (got = getopt_long(argc, argv, "+:", kOptions, nullptr)) != -1;) {
    switch (got) {
      case kAscii: line.ascii = true; break;
      case kNoMouse: line.noMouse = true; break;
      case kSeed:
        line.seed = SeedNumber(optarg);
        if (!line.seed) return refuse("the seed must be a whole number of up to 15 digits, not \"" +
                                      console::VisibleText(optarg) + "\"");
        break;
      case kHelpOption: line.action = CommandLine::Action::kHelp; break;
      case kVersion: line.action = CommandLine::Action::kVersion; break;
      case ':': return refuse("option " + Given(argv) + " needs a value");
      default: return refuse("unknown option " + Given(argv));
    }
  }
  if (optind < argc) return refuse("unexpected argument \"" + console::VisibleText(argv[optind]) + "\"");
  return line;
}
