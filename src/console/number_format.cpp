/*
 * Writes single-precision numbers as text and reads them back. Both printing functions try
 * WholeNumberText first, which fills the caller's buffer from its end; an empty view tells them to
 * take the general path. There NumberText rounds to seven significant digits and lays them out in
 * fixed or exponent form. ParseNumber goes the other way, copying just the characters that fit
 * into a string for strtod and clamping the result to the range of a float.
 */
#include "console/number_format.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace console {

namespace {

// "00" to "99": whole amounts are written two digits at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    // The pair for i starts at 2 * i: 47 puts '4' at 94 and '7' at 95.
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

}  // namespace

std::string_view WholeNumberText(float value, WholeNumberBuffer& buffer) {
  // The test below is written as a negated "less than" so that NaN, which fails every comparison,
  // is turned away before the cast.
  const float magnitude = std::fabs(value);
  // Below ten million the cast is exact for every whole amount.
  if (!(magnitude < 1e7f)) return {};
  std::uint32_t whole = static_cast<std::uint32_t>(magnitude);
  // A fraction is lost in the cast and shows here: 12.5 becomes 12, which is not equal, so the
  // view is empty.
  if (static_cast<float>(whole) != magnitude) return {};
  char* const end = buffer + sizeof buffer;
  char* at = end;
  *--at = ' ';
  // Digits are written from the right: 1234 stores "34", leaves 12, and the step after the loop
  // stores "12". Sign, seven digits and the space need 9 of the 12 characters.
  while (whole >= 100) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[2 * (whole % 100)], 2);
    whole /= 100;
  }
  if (whole >= 10) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[2 * whole], 2);
  } else {
    *--at = static_cast<char>('0' + whole);
  }
  *--at = std::signbit(value) && value != 0.0f ? '-' : ' ';
  // The view points into `buffer`, so it is good only while the caller keeps that buffer
  // unchanged.
  return std::string_view(at, static_cast<size_t>(end - at));
}

// The result points into either `buffer` or `room`, so both must outlive it.
std::string_view PrintedNumberText(float value, WholeNumberBuffer& buffer, std::string& room) {
  if (const std::string_view whole = WholeNumberText(value, buffer); !whole.empty()) return whole;
  room = NumberText(value);
  room += ' ';
  return room;
}

std::string NumberText(float value) {
  if (std::isnan(value)) return " 0";
  // Whole amounts below ten million, the common case, print as they are.
  WholeNumberBuffer buffer;
  if (const std::string_view whole = WholeNumberText(value, buffer); !whole.empty())
    return std::string(whole.substr(0, whole.size() - 1));
  std::string sign = std::signbit(value) ? "-" : " ";
  double magnitude = std::fabs(static_cast<double>(value));
  // Infinity has to leave here, because snprintf would write letters where the code below expects
  // digits.
  if (std::isinf(magnitude)) return sign + "1.701412E+38";

  // Seven significant digits, correctly rounded: d.dddddde±XX.
  char buf[32];
  // The fixed layout lets the parts be cut by position: 12.5 gives "1.250000e+01", with the first
  // digit at 0, six more from 2 and the exponent from 9. Without its trailing zeros that is "125"
  // and exponent 1, printed as " 12.5".
  std::snprintf(buf, sizeof buf, "%.6e", magnitude);
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 6);
  int exponent = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int significant = static_cast<int>(digits.size());

  // Fixed form while it needs no more than seven digits; exponent form from
  // ten million up and for magnitudes too small to show in seven places.
  const bool fixed = exponent < 7 && (exponent >= 0 || significant - exponent - 1 <= 7);
  std::string text;
  if (fixed) {
    if (exponent >= 0) {
      // Rounding has removed the fraction: 1234560.125 leaves "123456" with exponent 6, and one
      // zero is put back to give "1234560".
      if (significant <= exponent + 1) {
        text = digits + std::string(exponent + 1 - significant, '0');
      } else {
        text = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
      }
    } else {
      text = "." + std::string(-exponent - 1, '0') + digits;
    }
  } else {
    text = digits.substr(0, 1);
    if (significant > 1) text += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += exp;
  }
  return sign + text;
}

float ParseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool anyDigit = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    number += text[i++];
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      number += text[i++];
      anyDigit = true;
    }
  }
  // A lone sign or point has no digits and counts as 0.
  if (!anyDigit) return 0.0f;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool expDigit = false;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      exponent += text[j++];
      expDigit = true;
    }
    // An exponent mark without digits is ignored, so "5e+" reads as 5. A 'd' mark has become 'e',
    // the form strtod knows.
    if (expDigit) number += exponent;
  }
  double value = std::strtod(number.c_str(), nullptr);
  // Out of single-precision range: the largest amount the game can hold.
  const double limit = std::numeric_limits<float>::max();
  if (value > limit) return std::numeric_limits<float>::max();
  if (value < -limit) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace console
