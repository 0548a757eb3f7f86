// A fingerprint of everything the game shows in whole deals: the screen,
// the print position and colour, and whether anything was drawn since the
// last look, at every animation frame and every wait, for 60 deals from
// each of three fixed shoes (one with a long name, some with a huge bet).
// Two builds that print the same fingerprint drew the same screens.
//
// Usage: screen_trace [DEALS]

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "auto_player.h"
#include "console/console.h"
#include "terminals/virtual/virtual_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

namespace {

class TracingTerminal : public console::VirtualTerminal {
 public:
  const game::Game* game = nullptr;
  const console::Console* console = nullptr;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  long looks = 0;

  void WaitIdle() override {
    Look(1);
    if (!KeyWaiting()) Key(bench::NextKey(*game), 0);
    VirtualTerminal::WaitIdle();
  }
  void WaitUntil(double deadline) override {
    Look(2);
    VirtualTerminal::WaitUntil(deadline);
  }
  void Frame(const console::Screen& screen, console::Pace pace) override {
    Look(3 + static_cast<int>(pace));
    VirtualTerminal::Frame(screen, pace);
  }

 private:
  void Mix(std::uint64_t value) {
    hash ^= value;
    hash *= 1099511628211ull;
  }
  void Look(int kind) {
    const console::Screen& screen = console->GetScreen();
    Mix(static_cast<std::uint64_t>(kind));
    for (int row = 1; row <= console::kRows; ++row)
      for (int col = 1; col <= console::kCols; ++col) {
        const console::Cell cell = screen.Visible(row, col);
        Mix(cell.ch | cell.fg << 8 | cell.bg << 16);
      }
    Mix(static_cast<std::uint64_t>(console->Row() * 100 + console->Col()));
    Mix(static_cast<std::uint64_t>(console->Foreground() * 10 + console->Background()));
    Mix(screen.Changes() != changesAtLastLook_);
    changesAtLastLook_ = screen.Changes();
    ++looks;
  }
  std::uint64_t changesAtLastLook_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const long deals = argc > 1 ? std::atol(argv[1]) : 60;
  std::uint64_t all = 0;
  long looks = 0;
  for (double seed : {1.0, 2.0, 12345.0}) {
    TracingTerminal vt;
    console::Console console{vt};
    input::MouseKit mouse{vt, console};
    game::Game game{console, mouse};
    vt.game = &game;
    vt.console = &console;
    game.ShoeSeed = seed;
    game.StartUp();
    game.PauseSeconds = 1;
    if (seed == 2.0) game.PlayerName = "A much longer name of the player here";
    for (long i = 0; i < deals; ++i) {
      bench::PrepareDeal(game);
      if (i % 7 == 3) game.Bet = 1234567;
      game.PlayDeal();
    }
    all = all * 31 + vt.hash;
    looks += vt.looks;
  }
  std::printf("%ld looks at the screen, fingerprint %016llx\n", looks, static_cast<unsigned long long>(all));
  return 0;
}
