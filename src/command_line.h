#pragma once
// The program's command line, as a Unix game takes it.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

struct CommandLine {
  enum class Action { kPlay, kHelp, kVersion, kUsageError };
  Action action = Action::kPlay;
  bool ascii = false;    // the ASCII shapes even where the locale has UTF-8
  bool noMouse = false;  // keyboard only: the setup finds no mouse to offer
  bool terminalPalette = false;  // the terminal's own sixteen colours, not the PC's
  std::optional<double> seed;  // the same number deals the same shoe
  std::string error;           // what was wrong, for kUsageError
};

// Reads the options as getopt_long would (a long option may be shortened to
// a beginning no other shares); an unknown option, a missing or malformed
// seed or palette, or an operand gives kUsageError with its reason.
CommandLine ParseCommandLine(int argc, char* argv[]);

// The two usage lines, the usage with a line for each option, and the
// copyright and licence lines that follow the version.
extern const char kUsage[];
extern const char kHelp[];
extern const char kLicenceNotice[];
// The line that closes the help: where bugs are reported.
extern const char kReportBugs[];

// Writes the answer to --help or --version and gives the exit status: 0, or 1
// with the reason on `errors` when it could not all be written (a full disk),
// so that a script never takes a lost answer for a given one.
int PrintAnswer(std::string_view text, std::FILE* out, std::FILE* errors);
