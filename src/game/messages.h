#pragma once
// The words of the game's messages, and their place in the message area.

#include <string>
#include <string_view>

#include "game/game.h"

namespace game {

// What a message pattern names: the hand being played or settled, that
// hand's total and an amount of money.
struct MessageFields {
  std::string_view hand;
  float total = 0;
  float amount = 0;
};

// A message with its blanks filled, added to the end of `text`: {name} the
// player's name, {hand} the hand ("Hand 1"), {dealer} the dealer's total,
// {total} the hand's total and {amount} an amount, each number in the
// table's number format (a leading and a trailing space).
void AppendMessage(std::string& text, const Game& g, std::string_view pattern, const MessageFields& fields = {});
// The same, laid out in the game's message room, whose space serves message
// after message; the text lasts until the next message laid out there.
std::string_view LaidOut(Game& g, std::string_view pattern, const MessageFields& fields = {});

// Prints at the print position, cut short at the right side of the message
// frame: a long name never breaks the frame or runs onto the next row.
void PrintMessage(Game& g, std::string_view text);

// A prompt with its command letters in light cyan: "[H]it, [ENTER]=stand"
// shows H and ENTER in light cyan and the rest in white. Cut short like
// PrintMessage. A prompt that waits for nothing is shown and not `said`.
void PrintPrompt(Game& g, std::string_view text, bool said = true);

}  // namespace game
