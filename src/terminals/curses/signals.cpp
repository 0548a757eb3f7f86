// The signals the game answers: a flag and a self-pipe, so that a wait wakes
// at once; Ctrl-Z, taken at the game's next wait; the stall watchdog, a
// deadline on the last writes, so that a terminal nobody reads cannot hold
// the program when it ends; and the faults and aborts, which give the
// terminal back from the handler itself before they end the program.

#include "terminals/curses/signals.h"

#include <curses.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace console {

volatile std::sig_atomic_t gExitSignal = 0;
volatile std::sig_atomic_t gSuspendAsked = 0;
int gWakePipe[2] = {-1, -1};
termios gShellModes{};
bool gHaveShellModes = false;

namespace {

// The signals that end the game with the terminal restored: the keys' own
// (Ctrl-C, Ctrl-\), the hang-up, and every other one a user can send whose
// default would kill the program with the terminal left in the game's modes.
constexpr int kExitSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1,
                                SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// The signals after which the program cannot go on (a fault, a failed
// assertion, a bad system call): the terminal is given back in the
// handler, and the signal then ends the program as it would have, with its
// status and its core.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// The line's signal keys, by their place among its control characters.
constexpr struct {
  int index;
  int signo;
} kLineSignals[] = {{VINTR, SIGINT}, {VQUIT, SIGQUIT}, {VSUSP, SIGTSTP}};

// ---- The last writes: a terminal nobody reads cannot hold the program ----
//
// A frozen ssh session stops reading, and every write to it blocks. Once the
// game is ending, its last writes get a deadline; when it passes, the resets
// are sent without waiting (what waits to be sent is thrown away where they
// do not fit), the shell's settings come back and the program ends.

constexpr long kFinalWritesMs = 500;
// The terminal opened a second time, not blocking, for the resets alone (the
// shell's own descriptor stays as it was).
int gResetFd = -1;
// Each part of the resets is filled outside the handlers and published by
// its length, written last: a signal sees a part whole or not at all.
struct ResetPart {
  char bytes[128];
  std::atomic<int> length{0};
};
static_assert(std::atomic<int>::is_always_lock_free);
ResetPart gResetParts[kFinalResetParts];
volatile std::sig_atomic_t gFinalStatus = 0;
volatile std::sig_atomic_t gDeadlineArmed = 0;
// Set once the game has given the terminal back: a fault after that has
// nothing to restore.
volatile std::sig_atomic_t gGivenBack = 0;

// A stack overflow leaves no room on the stack for its handler.
alignas(16) char gFaultStack[64 * 1024];

// The resets, sent without waiting, and the shell's settings. A terminal
// that takes none of them (nobody reads it) has what waits to be sent
// thrown away to make room. Only calls that are safe in a signal handler.
void GiveTerminalBack() {
  // A sequence the game was cut off in the middle of ends here (CAN), so
  // that the first reset is read as one.
  char resets[1 + sizeof gResetParts];
  std::size_t length = 0;
  resets[length++] = '\030';
  for (const ResetPart& part : gResetParts)
    for (int i = 0, n = part.length.load(std::memory_order_acquire); i < n; ++i) resets[length++] = part.bytes[i];
  if (gResetFd >= 0 && write(gResetFd, resets, length) != static_cast<ssize_t>(length)) {
    tcflush(gResetFd, TCOFLUSH);
    [[maybe_unused]] ssize_t n = write(gResetFd, resets, length);
  }
  if (gHaveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &gShellModes);
}

void OnFinalDeadline(int) {
  // An alarm from outside, while no last write is being timed, is no
  // reason to end.
  if (!gDeadlineArmed) return;
  GiveTerminalBack();
  _exit(gFinalStatus);
}

void OnFatalSignal(int signo) {
  // Every such signal is held while this runs, and ends the program at
  // once from here on: a second one, or a fault in the restore itself,
  // cannot bring it back here.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int fatal : kFatalSignals) sigaction(fatal, &fallback, nullptr);
  if (!gGivenBack) GiveTerminalBack();
  // Held until this returns, then taken as the signal's default: its core
  // shows where the program was when it came.
  raise(signo);
}

void OnExitSignal(int signo) {
  gExitSignal = signo;
  WakeTheWait();
  ArmFinalDeadline(128 + signo);
}

void OnSuspendSignal(int) {
  gSuspendAsked = 1;
  WakeTheWait();
}

}  // namespace

std::string LineSignalCharacters(const termios& modes) {
  std::string characters;
  if (!(modes.c_lflag & ISIG)) return characters;
  for (const auto& key : kLineSignals)
    if (modes.c_cc[key.index] != _POSIX_VDISABLE) characters += static_cast<char>(modes.c_cc[key.index]);
  return characters;
}

void RaiseLineSignal(const termios& modes, char character, int terminalFd) {
  for (const auto& key : kLineSignals) {
    if (modes.c_cc[key.index] != static_cast<cc_t>(character)) continue;
    // The whole job, as the line signals it: a script that started the
    // game stops or ends with it.
    const pid_t job = tcgetpgrp(terminalFd);
    if (job <= 0 || kill(-job, key.signo) != 0) raise(key.signo);
    return;
  }
}

void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR && !gExitSignal) {
      continue;
    } else {
      return;
    }
  }
}

void WakeTheWait() {
  if (gWakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(gWakePipe[1], &byte, 1);
  }
}

void DrainWakePipe() {
  char buf[64];
  while (gWakePipe[0] >= 0 && read(gWakePipe[0], buf, sizeof buf) > 0) {
  }
}

void ArmFinalDeadline(int status) {
  gFinalStatus = status;
  if (gDeadlineArmed) return;
  gDeadlineArmed = 1;
  itimerval deadline{};
  deadline.it_value.tv_sec = kFinalWritesMs / 1000;
  deadline.it_value.tv_usec = (kFinalWritesMs % 1000) * 1000;
  setitimer(ITIMER_REAL, &deadline, nullptr);
}

void DisarmFinalDeadline() {
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  gDeadlineArmed = 0;
  gGivenBack = 1;
}

// What the screen needs to be the shell's again, from the terminal's own
// description, read before anything is sent to it.
void PrepareFinalResets() {
  if (const char* tty = ttyname(STDOUT_FILENO)) gResetFd = open(tty, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  std::string screen;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    char* text = tigetstr(const_cast<char*>(name));
    if (text && text != reinterpret_cast<char*>(-1)) screen += text;
  }
  SetFinalReset(FinalReset::kScreen, screen.c_str());
}

void SetFinalReset(FinalReset which, const char* text) {
  ResetPart& part = gResetParts[static_cast<int>(which)];
  part.length.store(0, std::memory_order_release);
  int length = 0;
  // Padding ("$<5>") is a delay, not a byte to send.
  for (const char* c = text; c && *c && length < static_cast<int>(sizeof part.bytes); ++c) {
    if (c[0] == '$' && c[1] == '<') {
      while (*c && *c != '>') ++c;
      if (!*c) break;
      continue;
    }
    part.bytes[length++] = *c;
  }
  part.length.store(length, std::memory_order_release);
}

void InstallSignalHandlers() {
  if (pipe(gWakePipe) == 0) {
    for (int fd : gWakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction action {};
  action.sa_handler = OnExitSignal;
  sigemptyset(&action.sa_mask);
  for (int signo : kExitSignals) sigaction(signo, &action, nullptr);
  // The watchdog writes and ends the program from its handler; an alarm
  // from outside, which it ignores, must not cut a write short.
  action.sa_handler = OnFinalDeadline;
  action.sa_flags = SA_RESTART;
  sigaction(SIGALRM, &action, nullptr);
  action.sa_flags = 0;
  // Ours rather than ncurses' own, which would leave the reports of every
  // motion on while the shell has the terminal.
  action.sa_handler = OnSuspendSignal;
  sigaction(SIGTSTP, &action, nullptr);
  stack_t faultStack{};
  faultStack.ss_sp = gFaultStack;
  faultStack.ss_size = sizeof gFaultStack;
  sigaltstack(&faultStack, nullptr);
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigfillset(&action.sa_mask);
  for (int signo : kFatalSignals) {
    // One the program was started to ignore stays ignored.
    struct sigaction inherited {};
    if (sigaction(signo, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
      sigaction(signo, &action, nullptr);
  }
  // A vanished terminal must not kill the program before it restores itself.
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace console
