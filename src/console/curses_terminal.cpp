#include "console/curses_terminal.h"

namespace console {

int RunOnTerminal(const std::function<void(Terminal&)>&) { return 1; }

}  // namespace console
