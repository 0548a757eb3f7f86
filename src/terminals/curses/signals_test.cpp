// Faults and aborts in a child that plays on a pseudo-terminal of the test's
// own: the resets reach the terminal, its settings come back, and the child
// still dies of the signal itself.

#include "terminals/curses/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace console {
namespace {

volatile bool gGoDeeper = true;
// An address nothing is mapped at; not null, which the undefined-behaviour
// checker would end the program on itself, before any fault.
volatile std::uintptr_t gNowhere = 64;

// Each call keeps a page of its own alive below the caller's, until the
// stack runs out.
int Deeper(volatile char* above) {
  volatile char page[4096];
  page[0] = static_cast<char>(above ? above[0] + 1 : 0);
  if (gGoDeeper) Deeper(page);
  return page[0];
}

void ReadNowhere() { [[maybe_unused]] int value = *reinterpret_cast<volatile int*>(gNowhere); }

void Raise(int signo) { raise(signo); }

struct Pty {
  int master = -1;
  int slave = -1;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  std::string Sent() const {
    std::string sent;
    char buf[4096];
    pollfd ready = {master, POLLIN, 0};
    while (poll(&ready, 1, 100) > 0) {
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      sent.append(buf, static_cast<size_t>(n));
    }
    return sent;
  }
};

struct Ending {
  const char* name;
  void (*before)();  // what the child does before it dies, or nothing
  void (*dies)();
  int signo;         // the signal it dies of; 0: it lives on
  bool restored;     // the resets sent and the settings given back
  int orSigno = 0;   // the other it may die of, where two come at once
};

void Nothing() {}
void TerminalGivenBack() { DisarmFinalDeadline(); }
void IgnoreFpe() { std::signal(SIGFPE, SIG_IGN); }
void Abort() { std::abort(); }
void Overflow() { Deeper(nullptr); }
void RaiseBus() { Raise(SIGBUS); }
void RaiseFpe() { Raise(SIGFPE); }
void RaiseIll() { Raise(SIGILL); }
void RaiseTrap() { Raise(SIGTRAP); }
void RaiseSys() { Raise(SIGSYS); }
void BusThenSegv() {
  // The first gives the terminal back; the second, held meanwhile, only ends.
  sigset_t both;
  sigemptyset(&both);
  sigaddset(&both, SIGBUS);
  sigaddset(&both, SIGSEGV);
  sigprocmask(SIG_BLOCK, &both, nullptr);
  Raise(SIGSEGV);
  Raise(SIGBUS);
  sigprocmask(SIG_UNBLOCK, &both, nullptr);
}

const Ending kEndings[] = {
    {"a read of an address nothing is at", Nothing, ReadNowhere, SIGSEGV, true},
    {"abort", Nothing, Abort, SIGABRT, true},
    {"a stack overflow", Nothing, Overflow, SIGSEGV, true},
    {"SIGBUS from outside", Nothing, RaiseBus, SIGBUS, true},
    {"SIGFPE from outside", Nothing, RaiseFpe, SIGFPE, true},
    {"SIGILL from outside", Nothing, RaiseIll, SIGILL, true},
    {"SIGTRAP from outside", Nothing, RaiseTrap, SIGTRAP, true},
    {"SIGSYS from outside", Nothing, RaiseSys, SIGSYS, true},
    {"two fatal signals at once", Nothing, BusThenSegv, SIGBUS, true, SIGSEGV},
    {"abort once the terminal is the shell's", TerminalGivenBack, Abort, SIGABRT, false},
    {"SIGFPE that the program was started to ignore", IgnoreFpe, RaiseFpe, 0, false},
};

// The settings the game plays in: no echo, no lines, no signals from keys.
void GameLine(int fd) {
  termios modes{};
  tcgetattr(fd, &modes);
  cfmakeraw(&modes);
  tcsetattr(fd, TCSANOW, &modes);
}

TEST(FatalSignals, GiveTheTerminalBackThenEndAsTheSignalDoes) {
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    termios shell{};
    ASSERT_EQ(tcgetattr(pty.slave, &shell), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit noCore = {0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      // A stack of 8 MiB at the most, so that an overflow comes soon.
      const rlimit stack = {8 << 20, 8 << 20};
      setrlimit(RLIMIT_STACK, &stack);
      close(pty.master);
      dup2(pty.slave, STDIN_FILENO);
      dup2(pty.slave, STDOUT_FILENO);
      gHaveShellModes = tcgetattr(STDIN_FILENO, &gShellModes) == 0;
      ending.before();
      InstallSignalHandlers();
      PrepareFinalResets();
      SetFinalReset(FinalReset::kMouse, kMouseOff);
      SetFinalReset(FinalReset::kModes, kShellModes);
      GameLine(STDIN_FILENO);
      ending.dies();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (ending.signo) {
      ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
      EXPECT_TRUE(WTERMSIG(status) == ending.signo || WTERMSIG(status) == ending.orSigno) << WTERMSIG(status);
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    const std::string sent = pty.Sent();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
    const bool settingsBack = after.c_lflag == shell.c_lflag && after.c_iflag == shell.c_iflag &&
                              after.c_oflag == shell.c_oflag;
    if (ending.restored) {
      EXPECT_EQ(sent, std::string("\030") + kMouseOff + kShellModes);
      EXPECT_TRUE(settingsBack);
    } else {
      EXPECT_EQ(sent, "");
      EXPECT_FALSE(settingsBack);
    }
  }
}

}  // namespace
}  // namespace console
