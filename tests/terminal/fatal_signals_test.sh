#!/usr/bin/env bash
# An abort or a fault (SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL) gives the
# terminal back, and the program still dies of the signal, with its core.
exec python3 "$(dirname "$0")/fatal_signals_test.py" "$1"
