// The anchor of the terminal benchmarks: the least a full-screen ncursesw
// program does. It fills the 80x25 screen in white on green, shows a
// prompt, then blocks for each key and echoes it (Backspace erases), as the
// game's name field does.

#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  curs_set(0);
  if (has_colors()) {
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_GREEN);
    wbkgdset(stdscr, ' ' | COLOR_PAIR(1));
  }
  werase(stdscr);
  for (int row = 1; row < LINES; ++row) mvaddstr(row, 0, "minimal ncursesw program");
  mvaddstr(0, 0, "Your key: ");
  refresh();
  for (;;) {
    const int ch = getch();
    if (ch == 'q') break;
    if (ch == 127 || ch == KEY_BACKSPACE || ch == 8) {
      int row, col;
      getyx(stdscr, row, col);
      if (col > 10) mvaddch(row, col - 1, ' '), move(row, col - 1);
    } else if (ch >= 32 && ch < 127) {
      addch(static_cast<chtype>(ch));
    }
    refresh();
  }
  endwin();
  return 0;
}
