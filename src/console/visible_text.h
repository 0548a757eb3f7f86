#pragma once
// Text from outside the game (an environment variable, a command-line
// argument) made safe to repeat in a message on the user's terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// Every byte that is not printable ASCII shows as a backslash and three octal
// digits (the Escape character as \033), a backslash as \\, and a text longer
// than `maxBytes` is cut there and ends in "...", so that no control sequence
// reaches the terminal and a long value cannot flood the message.
std::string VisibleText(std::string_view text, std::size_t maxBytes = 40);

}  // namespace console
