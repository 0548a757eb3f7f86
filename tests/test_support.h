#pragma once
// A game on a virtual terminal, and ways to read its screen.

#include <initializer_list>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "terminals/virtual/virtual_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

namespace testing_support {

struct TestGame {
  console::VirtualTerminal vt;
  console::Console console{vt};
  input::MouseKit mouse{vt, console};
  game::Game game{console, mouse};

  // A game past its start-up, with the shoe empty, as a new run has it.
  TestGame() { game.StartUp(); }

  const console::Cell& Cell(int row, int col) const { return console.GetScreen().At(row, col); }
  // `length` cells of a row from `col`, as UTF-8.
  std::string Text(int row, int col, int length) const {
    std::string cp;
    for (int c = col; c < col + length && c <= console::kCols; ++c) cp += static_cast<char>(Cell(row, c).ch);
    return console::ToUtf8(cp);
  }
  std::string Row(int row) const { return console.GetScreen().RowText(row); }
  // True when every cell of the run has these colours.
  bool Colors(int row, int col, int length, int fg, int bg) const {
    for (int c = col; c < col + length; ++c)
      if (Cell(row, c).fg != fg || Cell(row, c).bg != bg) return false;
    return true;
  }

  // Puts cards into a hand (positions 1..n) and sets its count.
  static void SetHand(game::CardArray& hand, int& count, std::initializer_list<int> cards) {
    hand.fill(0);
    count = 0;
    for (int card : cards) hand[++count] = card;
  }
  // A shoe whose top card (dealt first) is the first one listed.
  void StackShoe(std::initializer_list<int> topFirst) {
    game.Deck.fill(0);
    game.DeckCount = static_cast<int>(topFirst.size());
    int pos = game.DeckCount;
    for (int card : topFirst) game.Deck[pos--] = card;
  }

  // Cards in the shoe, the burn pile and the three hands.
  int CardsInPlay() const {
    const auto& g = game;
    return g.DeckCount + g.BurnCount + g.DealerCardCount + g.Hand1CardCount + g.Hand2CardCount;
  }
};

// Card numbers by rank and suit: Hearts(1) is the ace of hearts.
constexpr int Hearts(int rank) { return rank; }
constexpr int Clubs(int rank) { return 13 + rank; }
constexpr int Diamonds(int rank) { return 26 + rank; }
constexpr int Spades(int rank) { return 39 + rank; }

inline const std::string kEnter = "\r";
inline const std::string kBackspace = "\b";
inline const std::string kUp = std::string("\0H", 2);
inline const std::string kDown = std::string("\0P", 2);
inline const std::string kLeft = std::string("\0K", 2);
inline const std::string kRight = std::string("\0M", 2);

}  // namespace testing_support
