// The console given back after the game crashes: this program, started in
// a console, sets the console as a player's shell might have it, runs a
// copy of itself that starts the game and crashes in it, and then checks
// the console: its title, modes and cursor, and the crash's exit status as
// it would be without the game.
//
// Usage: crash_restore.exe abort | fault | throw
//   abort: abort() (status 3); fault: a write through a null pointer
//   (0xC0000005); throw: a non-std exception nobody catches (std::terminate,
//   then abort: 3).
//   Prints one line; exits 0 when the console is as it was.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "console/screen.h"
#include "terminals/run_on_terminal.h"

namespace {

int Crash(const std::string& how) {
  return console::RunOnTerminal([&](console::Terminal& terminal) {
    console::Screen screen;
    screen.PutRun(12, 35, "Dealer", 6, 15 | console::kBlinkBit, 2);
    terminal.Present(screen);
    if (how == "abort") std::abort();
    if (how == "fault") *static_cast<volatile int*>(nullptr) = 1;
    if (how == "throw") throw 42;
  });
}

struct State {
  std::wstring title;
  DWORD inMode = 0;
  DWORD outMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
};

State Read() {
  State s;
  s.title.resize(256);
  s.title.resize(GetConsoleTitleW(s.title.data(), static_cast<DWORD>(s.title.size())));
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &s.inMode);
  GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &s.outMode);
  GetConsoleCursorInfo(GetStdHandle(STD_OUTPUT_HANDLE), &s.cursor);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  // No crash dialog, nor a debugger started: the crash ends the game alone.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  if (argc == 3 && std::string(argv[1]) == "crash") return Crash(argv[2]);
  if (argc != 2) {
    std::fputs("usage: crash_restore.exe abort | fault | throw\n", stderr);
    return 2;
  }
  const std::string how = argv[1];
  const DWORD expected = how == "fault" ? 0xC0000005 : 3;

  // The shell's console: its own title, Quick Edit on, the cursor shown.
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  SetConsoleTitleW(L"the shell");
  const DWORD shellMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_INSERT_MODE |
                          ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;
  SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), shellMode);
  CONSOLE_CURSOR_INFO cursor{25, TRUE};
  SetConsoleCursorInfo(out, &cursor);
  const State before = Read();

  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" crash " + std::wstring(how.begin(), how.end());
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &child)) {
    std::fputs("crash_restore: the game did not start\n", stderr);
    return 2;
  }
  WaitForSingleObject(child.hProcess, 20000);
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  const State after = Read();

  std::string wrong;
  if (status != expected) wrong += " status";
  if (after.title != before.title) wrong += " title";
  if (after.inMode != before.inMode) wrong += " input-mode";
  if (after.outMode != before.outMode) wrong += " output-mode";
  if (after.cursor.bVisible != before.cursor.bVisible || after.cursor.dwSize != before.cursor.dwSize)
    wrong += " cursor";
  std::printf("%s: status 0x%lX, %s\n", how.c_str(), static_cast<unsigned long>(status),
              wrong.empty() ? "console given back" : ("not given back:" + wrong).c_str());
  return wrong.empty() ? 0 : 1;
}
