#pragma once
// The Windows console: the classic console window and Windows Terminal.
// The only part of the game that includes windows.h; RunOnTerminal runs the
// game on the console the program was started in.

#include "terminals/run_on_terminal.h"
