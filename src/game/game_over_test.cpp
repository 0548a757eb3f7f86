/*
 * Calls GameOver directly with chosen bankrolls and scripted input, then reads the screen and Key
 * to check the closing message and which keys the question accepts.
 */
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

using namespace testing_support;

namespace {

// These 36 characters start in column 2, so the answer appears in column 38.
const std::string kQuestion = " Do you wish to play again? (Y/N) : ";

TEST(GameOver, WhoRanOutOfMoney) {
  const struct {
    float player, dealer;
    std::string message;
  } cases[] = {
      {0, 1000, "Player is out of money - Dealer wins the game!"},
      {-0.5f, 1000.5f, "Player is out of money - Dealer wins the game!"},
      {1050, -50, "Dealer is out of money - Player wins the game!"},
  };
  for (const auto& c : cases) {
    TestGame t;
    t.game.DrawTable();
    t.game.PlayerBank = c.player;
    t.game.DealerBank = c.dealer;
    t.vt.Key("n");
    t.game.GameOver();
    // Fifty columns are read so that a second message printed behind the first would show.
    EXPECT_EQ(t.Text(19, 2, 50), c.message + std::string(50 - c.message.size(), ' '));
    EXPECT_EQ(t.Text(21, 2, kQuestion.size() + 2), kQuestion + "n ");
  }
}

TEST(GameOver, OnlyYesOrNoAnswers) {
  for (const std::string answer : {"Y", "y", "N", "n"}) {
    TestGame t;
    t.game.PlayerBank = 0;
    t.game.DealerBank = 1000;
    for (const std::string& key : {std::string("\r"), std::string("Q"), std::string("X"), kUp})
      t.vt.Key(key);
    t.vt.Click(21, 38);
    t.vt.Key(answer);
    t.game.GameOver();
    EXPECT_EQ(t.game.Key, answer);
    EXPECT_EQ(t.Text(21, 38, 1), answer);
    // A finished script shows that the refused keys and the click were used up before the answer.
    EXPECT_TRUE(t.vt.ScriptDone());
  }
}

}  // namespace
