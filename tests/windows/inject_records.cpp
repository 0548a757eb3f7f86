// What a player does to the console window, done to the console of the game
// running under the same wine, by a second program attached to it: wine's
// console on a Unix terminal sends no mouse records and never resizes.
//
// Usage: inject_records.exe mouse X Y BUTTONS | size COLS ROWS ...
//   mouse: a mouse record at cell X, Y of the game's buffer (0-based) with
//   dwButtonState BUTTONS (1 left, 2 right, 4 middle);
//   size: the game's screen buffer and window made COLS by ROWS, as a
//   player's dragging of the window's border does.
//   Each a moment after the last.

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// The game's process id: this wine's one blackjack.exe.
DWORD FindGame() {
  DWORD game = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (_wcsicmp(entry.szExeFile, L"blackjack.exe") == 0) game = entry.th32ProcessID;
  CloseHandle(snapshot);
  return game;
}

}  // namespace

int main(int argc, char** argv) {
  const DWORD game = FindGame();
  if (!game) {
    std::fputs("inject_records: blackjack.exe is not running\n", stderr);
    return 2;
  }
  FreeConsole();
  if (!AttachConsole(game)) {
    std::fprintf(stderr, "inject_records: cannot attach to the game's console (%lu)\n", GetLastError());
    return 2;
  }
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) {
    std::fputs("inject_records: cannot open the game's console input\n", stderr);
    return 2;
  }
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  DWORD held = 0;
  for (int i = 1; i < argc;) {
    const std::string what = argv[i];
    if (what == "mouse" && i + 3 < argc) {
      INPUT_RECORD record{};
      record.EventType = MOUSE_EVENT;
      MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
      mouse.dwMousePosition = {static_cast<SHORT>(std::atoi(argv[i + 1])), static_cast<SHORT>(std::atoi(argv[i + 2]))};
      mouse.dwButtonState = static_cast<DWORD>(std::atoi(argv[i + 3]));
      // As the console reports it: a move when no button changed.
      mouse.dwEventFlags = mouse.dwButtonState == held ? MOUSE_MOVED : 0;
      held = mouse.dwButtonState;
      DWORD written = 0;
      if (!WriteConsoleInputW(in, &record, 1, &written) || written != 1) return 1;
      i += 4;
    } else if (what == "size" && i + 2 < argc) {
      const SHORT cols = static_cast<SHORT>(std::atoi(argv[i + 1]));
      const SHORT rows = static_cast<SHORT>(std::atoi(argv[i + 2]));
      // Shrinking: the window first, then the buffer; growing the other way.
      const SMALL_RECT window{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
      SetConsoleWindowInfo(out, TRUE, &window);
      SetConsoleScreenBufferSize(out, COORD{cols, rows});
      SetConsoleWindowInfo(out, TRUE, &window);
      i += 3;
    } else {
      std::fprintf(stderr, "inject_records: cannot read \"%s\"\n", argv[i]);
      return 2;
    }
    Sleep(150);
  }
  return 0;
}
