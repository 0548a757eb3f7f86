// Mouse records written into the console of the game running under the same
// wine: wine's console on a Unix terminal sends none of its own, so the
// test writes what Windows' console sends for a click, as a second program
// attached to the game's console.
//
// Usage: inject_records.exe X Y BUTTONS [X Y BUTTONS ...]
//   X, Y: the cell in the game's buffer (0-based); BUTTONS: dwButtonState
//   (1 left, 2 right, 4 middle). Each record a moment after the last.

#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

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
  DWORD held = 0;
  for (int i = 1; i + 2 < argc; i += 3) {
    INPUT_RECORD record{};
    record.EventType = MOUSE_EVENT;
    MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
    mouse.dwMousePosition = {static_cast<SHORT>(std::atoi(argv[i])), static_cast<SHORT>(std::atoi(argv[i + 1]))};
    mouse.dwButtonState = static_cast<DWORD>(std::atoi(argv[i + 2]));
    // As the console reports it: a move when no button changed.
    mouse.dwEventFlags = mouse.dwButtonState == held ? MOUSE_MOVED : 0;
    held = mouse.dwButtonState;
    DWORD written = 0;
    if (!WriteConsoleInputW(in, &record, 1, &written) || written != 1) return 1;
    Sleep(150);
  }
  return 0;
}
