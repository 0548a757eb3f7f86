#pragma once
// The eight card back designs: a space, three equal characters, a space.

#include <array>
#include <string>

namespace table {

inline constexpr std::array<char, 8> kBackDesignChars = {':', '\xE8', '\xF6', '\xFE',
                                                         '\x01', '\x02', '\xF9', '='};

// The pattern of design 1 to 8.
inline std::string BackPatternOf(int design) {
  return " " + std::string(3, kBackDesignChars[design - 1]) + " ";
}

}  // namespace table
