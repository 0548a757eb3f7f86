#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/field_limits.h"
#include "table/screen_map.h"
#include "test_support.h"

using namespace testing_support;
using game::kNameLimit;

namespace {

const std::string kNamePrompt = "                     Player's Name: ";
const std::string kCardBackQuestion = " Do you wish to choose the card backs? (Y/N) : ";

// Each text is one key, except that a text of one or more ordinary
// characters is typed as one key per character.
void Type(TestGame& t, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (!key.empty() && key[0] == '\0') t.vt.Key(key);
    else t.vt.Keys(key);
  }
}

TEST(PlayerSetup, FieldsTakeOnlyTheirKeys) {
  const std::string longName(kNameLimit + 5, 'W');
  const struct {
    std::vector<std::string> keys;  // name, bankroll and pause fields
    std::string name;
    float bank;
    int pause;
  } cases[] = {
      {{"\r", "\r", "\r"}, "Player", 500, 3},
      {{" Bo-b. Smith\r", "300\r", "7"}, "Bob Smith", 300, 7},
      {{"\b", "Ann\r", "\b0500\r", "\b", "0", "9"}, "Ann", 500, 9},
      {{"Bob\b\r", "1.5-\r", "2"}, "Bo", 15, 2},
      {{"A", kUp, kLeft, "l\r", "0\r", kDown, "\r"}, "Al", 500, 3},
      {{longName + "\r", "12345678901\r", "1"}, longName.substr(0, kNameLimit), 123456, 1},
  };
  for (const auto& c : cases) {
    TestGame t;
    Type(t, c.keys);
    t.vt.Keys("YN");  // parameters okay, no card back choice
    t.game.PlayerSetup();
    EXPECT_EQ(t.game.PlayerName, c.name);
    EXPECT_EQ(t.game.PlayerBank, c.bank) << c.name;
    EXPECT_EQ(t.game.PauseSeconds, c.pause) << c.name;
    EXPECT_EQ(t.Text(1, 1, 36 + c.name.size() + 2), kNamePrompt + c.name + "  ");
    EXPECT_TRUE(t.Colors(1, 1, 80, table::kWhite, table::kGreen));
  }
}

// A bankroll of 0 could never end the game: the field takes no zero as its
// first digit, and an empty field still gives the default.
TEST(PlayerSetup, TheBankrollFieldRefusesALeadingZero) {
  const struct {
    std::string keys;
    std::string shown;  // the field after the keys, before ENTER
    float bank;
  } cases[] = {
      {"0", "", 500},
      {"00", "", 500},
      {"0500", "500", 500},
      {"100", "100", 100},
      {"5\b0", "", 500},
      {"0.5", "5", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    TestGame t;
    t.vt.Keys("\r" + c.keys);
    std::string field;
    t.vt.At([&] { field = t.Text(3, 37, 10); }, 1);
    t.vt.Keys("\r\rYN");
    t.game.PlayerSetup();
    EXPECT_EQ(field, c.shown + "_ " + std::string(8 - c.shown.size(), ' '));
    EXPECT_EQ(t.game.PlayerBank, c.bank);
  }
}

TEST(PlayerSetup, BackspaceLeavesTheMarkAndABlank) {
  TestGame t;
  t.vt.Keys("Bob");
  t.vt.Key(kBackspace);
  EXPECT_THROW(t.game.PlayerSetup(), console::ScriptExhausted);
  EXPECT_EQ(t.Text(1, 37, 5), "Bo_  ");
}

TEST(PlayerSetup, NoAtTheConfirmationStartsAgainWithEmptyFields) {
  TestGame t;
  t.vt.Keys("Bob\r300\r5N");
  std::string nameRow, bankRow;
  t.vt.At([&] {
    nameRow = t.Text(1, 1, 40);
    bankRow = t.Row(3);
  });
  t.vt.Keys("\r\r\rYN");
  t.game.PlayerSetup();
  EXPECT_EQ(nameRow, kNamePrompt + "_   ");
  EXPECT_EQ(bankRow, std::string(80, ' '));
  EXPECT_EQ(t.game.PlayerName, "Player");
  EXPECT_EQ(t.game.PlayerBank, 500);
}

TEST(PlayerSetup, TheMouseChoice) {
  const struct {
    bool driver;
    std::string answer;  // to the mouse question, when it is asked
    bool active;
    std::string row11, row15;
  } cases[] = {
      {false, "", false, " No mouse driver detected -  you may only use the keyboard...", ""},
      {true, "Y", true, " Mouse driver version ", " Mouse is active - you may use mouse and/or keyboard..."},
      {true, "n", false, " Mouse driver version ", " Mouse is not active - you may only use keyboard..."},
  };
  for (const auto& c : cases) {
    TestGame t;
    t.vt.SetMouseAvailable(c.driver);
    t.vt.Keys("\r\r\rY");
    t.vt.Keys("Z" + c.answer + "N");  // Z answers no question
    t.game.PlayerSetup();
    EXPECT_EQ(t.game.MouseActive, c.active) << c.answer;
    EXPECT_EQ(t.Text(9, 1, 36), "       Checking for mouse driver... ");
    EXPECT_EQ(t.Text(11, 1, c.row11.size()), c.row11);
    if (c.driver) {
      EXPECT_NE(t.Row(11).find(" detected - you may use the mouse and/or keyboard."), std::string::npos);
      EXPECT_EQ(t.Text(13, 1, 46), " Do you wish the mouse to be active? (Y/N) : " + c.answer);
    } else {
      EXPECT_EQ(t.Row(13), std::string(80, ' '));
    }
    EXPECT_EQ(t.Text(15, 1, c.row15.size()), c.row15);
    EXPECT_EQ(t.Text(17, 1, kCardBackQuestion.size() + 1), kCardBackQuestion + "N");
  }
}

TEST(PlayerSetup, OnlyKeysTypedBeforeTheFinalPauseAreThrownAway) {
  TestGame t;
  t.vt.Keys("\r\r\rYN");
  t.vt.Keys("ab", 0);    // typed ahead: thrown away
  t.vt.Key("c", 0.5);    // during the pause of 3 seconds: ends it and stays
  t.game.PlayerSetup();
  ASSERT_EQ(t.vt.KeysQueued(), 1u);
  EXPECT_EQ(t.console.ReadKey(), "c");
}

TEST(PlayerSetup, TheCardBacksCanBeChosenAndTheDialogueComesBack) {
  TestGame t;
  t.vt.Keys("Ann\r\r4Y");
  t.vt.Key("y");
  // The chooser: blue, design 6, accepted.
  t.vt.Key(kRight);
  t.vt.Keys("\r6\rY");
  t.game.PlayerSetup();
  EXPECT_EQ(t.game.CardBackColor, table::kBlue);
  EXPECT_EQ(t.game.CardBackDesign, 6);
  EXPECT_EQ(t.Text(1, 1, 41), kNamePrompt + "Ann  ");
  EXPECT_EQ(t.Text(5, 37, 1), "4");
  EXPECT_EQ(t.Text(11, 1, 27), " No mouse driver detected -");
  EXPECT_EQ(t.Text(17, 1, kCardBackQuestion.size() + 1), kCardBackQuestion + "y");
  EXPECT_TRUE(t.Colors(24, 1, 80, table::kWhite, table::kGreen));
}

TEST(PlayerSetup, TheChooserAnswersClicksWhenTheMouseWasChosen) {
  TestGame t;
  t.vt.SetMouseAvailable(true);
  t.vt.Keys("\r\r\rYYY");  // the mouse active, the card backs chosen
  bool reporting = false;
  t.vt.At([&] { reporting = t.vt.MouseReporting(); }, 1);
  t.vt.Click(3, 10);  // the blue sample
  t.vt.Click(18, 22);  // the eighth preview
  t.vt.Key("Y");
  t.game.PlayerSetup();
  EXPECT_TRUE(reporting);
  EXPECT_EQ(t.game.CardBackColor, table::kBlue);
  EXPECT_EQ(t.game.CardBackDesign, 8);
}

}  // namespace
