// The name and the bankroll reach the screen in many messages: no control
// byte or escape sequence typed at the setup may get into them.

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

using namespace testing_support;

namespace {

TEST(PlayerSetup, ControlAndEscapeBytesNeverEnterTheFields) {
  TestGame t;
  t.vt.Keys("A");
  // Every byte a field refuses, each as a key: controls, punctuation, Delete
  // and the bytes of code page 437's upper half.
  for (int code = 1; code < 256; ++code) {
    const bool taken = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
                       (code >= 'a' && code <= 'z') || code == ' ' || code == '\r' || code == '\b';
    if (!taken) t.vt.Key(std::string(1, static_cast<char>(code)));
  }
  t.vt.Key("\x1b[31m");   // a colour sequence arriving as one key
  t.vt.Keys("\x1b[31m");  // and byte by byte: only its digits and letter stay
  t.vt.Keys("B\r");
  t.vt.Keys("1\x1b[H\x07" "0\r");  // the bankroll: a cursor move and a bell
  t.vt.Keys("1YN");
  t.game.PlayerSetup();
  EXPECT_EQ(t.game.PlayerName, "A31mB");
  EXPECT_EQ(t.game.PlayerBank, 10);
  EXPECT_EQ(t.Text(1, 37, 7), "A31mB  ");
  EXPECT_EQ(t.Text(3, 37, 4), "10  ");
}

}  // namespace
