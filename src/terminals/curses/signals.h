#pragma once
// The signals of the real terminal: the ones that end the game, Ctrl-Z, the
// stall watchdog that bounds the last writes, and the faults and aborts that
// give the terminal back before they end the program. Part of the curses
// backend.

#include <termios.h>

#include <csignal>
#include <string>
#include <string_view>

namespace console {

// The signal that asked the program to end (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGUSR1 and the like), 0 while none has.
extern volatile std::sig_atomic_t gExitSignal;
// Set by Ctrl-Z: the game stops at its next wait, not in the middle of a write.
extern volatile std::sig_atomic_t gSuspendAsked;
// A signal writes a byte here, so that a wait on the terminal and this pipe
// wakes at once; -1 when the pipe could not be made.
extern int gWakePipe[2];
// The shell's own line settings, given back however the program ends.
extern termios gShellModes;
extern bool gHaveShellModes;

// The modes of its own that a terminal may have been left in, set for the
// game's screen once it is the alternate screen: no keyboard protocol flags
// (kitty's, a zero entry pushed on that screen's stack, popped at the end),
// so that keys come as terminals send them by default; and no alternate
// scroll, which turns the wheel into arrow keys. Alternate scroll comes back
// as it was where the terminal can save it, and on, as most terminals start,
// where it cannot.
inline constexpr char kGameModes[] = "\033[>0u\033[?1007s\033[?1007l";
inline constexpr char kShellModes[] = "\033[<u\033[?1007h\033[?1007r";

// The characters the line's settings make its signal keys (interrupt,
// quit, suspend), none where it makes no signals; and what the line does
// with one: its signal, to the terminal's foreground job.
std::string LineSignalCharacters(const termios& modes);
void RaiseLineSignal(const termios& modes, char character, int terminalFd);

// Writes `bytes` to the terminal whole; a signal that asks the program to
// end stops a write that the terminal holds up.
void WriteToTerminal(std::string_view bytes);

void WakeTheWait();
void DrainWakePipe();

// Installed before ncurses starts, which then leaves these signals to us.
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP and SIGSYS (on a stack
// of their own, for a stack overflow) send the final resets and the shell's
// settings, then end the program as their default does.
void InstallSignalHandlers();

// The resets the stall watchdog and a fatal signal send, in this order:
// each part is set before the change it undoes reaches the terminal, so
// that a death at any point of the start gives back what was changed.
enum class FinalReset { kMouse, kModes, kScreen, kSize };
inline constexpr int kFinalResetParts = 4;
// The mouse's reports off, every kind ncurses or the game may have asked for.
inline constexpr char kMouseOff[] = "\033[?1003l\033[?1006l\033[?1002l\033[?1000l";
// The screen's part, from the terminal's description, once ncurses has read
// it and before it sends anything.
void PrepareFinalResets();
void SetFinalReset(FinalReset which, const char* text);
// The last writes must be done within half a second, or the watchdog sends
// the resets without waiting and ends the program with `status`.
void ArmFinalDeadline(int status);
// The last writes are done and the terminal is the shell's: neither the
// watchdog nor a fatal signal sends the resets from now on.
void DisarmFinalDeadline();

}  // namespace console
