/*
 * Checks what a listening player gets from the game, through two records kept by the test
 * terminal. Pieces spoken as they are printed collect in said, with their places on the screen,
 * while whole sentences about hands, shoe and money collect in described. Tests lay out known
 * cards, often clear the records, run one game step and compare the exact sentences and their
 * order. A last test follows which kind of typing each input field asks for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deal_fixture.h"

using namespace testing_support;
using namespace table;

namespace {

// A game whose terminal keeps what it hears.
struct Listening : TestGame {
  Listening() { vt.listening = true; }
};

// The sentences said on a row, oldest first: a piece said where the last
// one ended goes on with its sentence.
std::vector<std::string> SaidOn(const Listening& t, int row) {
  // Only a piece that starts at the end column of the row's previous piece is joined to it. Speech
  // on other rows is skipped without touching endCol, so it does not break a sentence. The start
  // value of -1 matches no column, which makes the first piece open a sentence.
  std::vector<std::string> sentences;
  int endCol = -1;
  for (const auto& piece : t.vt.said) {
    if (piece.row != row) continue;
    if (piece.col != endCol || sentences.empty()) sentences.emplace_back();
    sentences.back() += piece.text;
    endCol = piece.endCol;
  }
  return sentences;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The leading ">" shows that the words are appended to the text and not assigned. The numbers 0
// and 53 lie just outside the pack and must add nothing.
TEST(CardWords, EachCardByItsRankAndSuit) {
  const struct {
    int card;
    const char* words;
  } cases[] = {
      {Hearts(1), "ace of hearts"},    {Clubs(10), "ten of clubs"},   {Diamonds(12), "queen of diamonds"},
      {Spades(13), "king of spades"},  {Hearts(11), "jack of hearts"}, {Clubs(2), "two of clubs"},
      {Diamonds(7), "seven of diamonds"}, {0, ""},                    {53, ""},
  };
  for (const auto& c : cases) {
    std::string text = ">";
    game::AppendCardWords(text, c.card);
    EXPECT_EQ(text, std::string(">") + c.words) << c.card;
  }
}

TEST(TableInWords, TheOpeningDealTellsBothHandsWithTheHoleCardHidden) {
  Listening t;
  t.game.DrawTable();
  // Dealt from the left, alternating between Hand 1 and the dealer: the nine and the king make 19,
  // the five of clubs becomes the hole card, and the two of diamonds stays behind as the one card
  // in the shoe. The dealer's count of 7 leaves out the hidden five.
  t.StackShoe({Hearts(9), Clubs(5), Spades(13), Clubs(7), Diamonds(2)});
  t.game.BurnCount = 3;
  t.game.OpeningDeal();
  EXPECT_EQ(t.vt.described, (std::vector<std::string>{"Player, Hand 1: nine of hearts, king of spades, count 19",
                                                       "Dealer: a card face down, seven of clubs, count 7",
                                                       "Shoe: Deck 1, Burn 3"}));
  // The "Deck" and "Burn" labels on this row are printed without being said, so the announcement
  // stands alone.
  EXPECT_EQ(SaidOn(t, kShoeRow), std::vector<std::string>{"Dealing cards..."});
}

TEST(TableInWords, EachCardDealtLaterIsToldWithTheHandItJoins) {
  Listening t;
  // The dealer's cards come first, then Hand 1, then the shoe. The remaining 52 - 4 - 3 = 45 cards
  // count as burnt, which is the Burn 45 expected below.
  Lay(t, {Clubs(5), Clubs(7)}, {Hearts(9), Diamonds(2)}, {Spades(5), Hearts(13), Clubs(4)});
  t.vt.described.clear();
  t.game.DealTarget = 1;
  t.game.DealCard();
  // The shoe's counters change with every card.
  EXPECT_EQ(t.vt.described, (std::vector<std::string>{
                                "Player, Hand 1: nine of hearts, two of diamonds, five of spades, count 16",
                                "Shoe: Deck 2, Burn 45"}));
  // The dealer's turn: the hole card turned, then a draw to 22.
  t.vt.described.clear();
  // Turning the hole card moves nothing out of the shoe, so the first sentence has no shoe line
  // after it. The king then takes 12 to 22 and the deck from 2 to 1.
  t.game.DealerTurn();
  EXPECT_EQ(t.vt.described, (std::vector<std::string>{
                                "Dealer: five of clubs, seven of clubs, count 12",
                                "Dealer: five of clubs, seven of clubs, king of hearts, count 22",
                                "Shoe: Deck 1, Burn 45",
                            }));
}

TEST(TableInWords, ASplitTellsBothHands) {
  Listening t;
  Lay(t, {Spades(9), Hearts(7)}, {Hearts(8), Clubs(8)}, {Diamonds(3), Spades(2)});
  t.vt.described.clear();
  t.vt.Key("S");
  // After the split and its two new cards, play waits for a command that the script does not hold.
  // The exception ends the wait, and the sentences told up to then are compared.
  try {
    t.game.PlayHand1();
  } catch (const console::ScriptExhausted&) {
  }
  // The split first, with the card Hand 2 shows at once; then each hand's
  // new card.
  EXPECT_EQ(t.vt.described, (std::vector<std::string>{"Player splits the pair into Hand 1 and Hand 2",
                                                       "Player, Hand 2: eight of clubs, count 8",
                                                       "Player, Hand 1: eight of hearts, three of diamonds, count 11",
                                                       "Shoe: Deck 1, Burn 46",
                                                       "Player, Hand 2: eight of clubs, two of spades, count 10",
                                                       "Shoe: Deck 0, Burn 46"}));
}

TEST(TableInWords, TheBurntCardIsSaidInWordsAndTheShoeCountersTold) {
  Listening t;
  // BurnCard picks again on an ace, a ten or a face card. With tens everywhere except position 30,
  // it has to end on the seven of hearts whatever the random numbers are.
  for (int pos = 1; pos <= 52; ++pos) t.game.Deck[pos] = Clubs(10);
  t.game.Deck[30] = Hearts(7);
  t.game.DeckCount = 52;
  t.game.BurnCard();
  EXPECT_EQ(SaidOn(t, kShoeRow), std::vector<std::string>{"I burn the seven of hearts"});
  EXPECT_EQ(t.vt.described, std::vector<std::string>{"Shoe: Deck 51, Burn 1"});
}

// Every amount, name and total of a message is said with it, as it shows.
TEST(TableInWords, MessagesAreSaidWithTheirAmounts) {
  {
    Listening t;
    t.game.DrawTable();
    t.game.LastBet = t.game.Bet = 10;
    t.vt.Key("\r");
    t.game.DealCommands();
    // Spoken text keeps the blank printed after a number, unlike the described sentences, where
    // AppendCount strips it. The row may carry other messages too, so the test looks for this one
    // among them.
    EXPECT_TRUE(Contains(SaidOn(t, kMessageLine), "Bet remains $ 10 ")) << ::testing::PrintToString(SaidOn(t, kMessageLine));
  }
  {
    Listening t;
    t.game.DrawTable();
    t.vt.Keys("B25\r");
    t.game.DealCommands();
    EXPECT_TRUE(Contains(SaidOn(t, kMessageRow23), "New bet = $ 25 ")) << ::testing::PrintToString(SaidOn(t, kMessageRow23));
  }
}

TEST(TableInWords, TheDealersTurnAndThePayoffSayEveryLine) {
  Listening t;
  // The dealer's 17 stands, so the empty shoe is never drawn from. The 48 cards not on the table
  // count as burnt, and the four played ones bring the pile to 52.
  Lay(t, {Clubs(10), Clubs(7)}, {Hearts(9), Diamonds(10)});
  t.game.DealerTurn();
  EXPECT_TRUE(Contains(SaidOn(t, kMessageRow), "Just a moment...")) << ::testing::PrintToString(SaidOn(t, kMessageRow));
  EXPECT_TRUE(Contains(SaidOn(t, kMessageLine), "Dealer stands..."));
  t.vt.described.clear();
  t.game.PlayerBank = t.game.DealerBank = 1000;
  // Answers the "STRIKE ANY KEY" prompt, so that Payoff can finish.
  t.vt.Key("a");
  t.game.Payoff();
  EXPECT_TRUE(Contains(SaidOn(t, kMessageRow), "Dealer has 17 points - Player has 19 points..."));
  EXPECT_TRUE(Contains(SaidOn(t, kMessageLine), "Player has 19 points and wins $ 10 on Hand 1..."));
  EXPECT_TRUE(Contains(SaidOn(t, kMessageRow23), "(STRIKE ANY KEY TO CONTINUE)"));
  // The markers beside the hand and the dealer, the bankrolls, and the shoe
  // once the cards have gone onto the burn pile.
  EXPECT_EQ(t.vt.described, (std::vector<std::string>{"Hand 1 result: Win $ 10", "Dealer result: Lose $ 10",
                                                       "Dealer - $ 990, Player - $ 1010", "Shoe: Deck 0, Burn 52"}));
}

// The bankrolls as the money line prints them, without its spaces.
TEST(TableInWords, BankrollsAreToldAsTheTableShowsThem) {
  // The cases cover a kept minus sign, a fraction without its leading zero, a plain zero, and an
  // amount too long for seven digits, which turns to exponent form.
  const struct {
    float dealer, player;
    const char* told;
  } cases[] = {
      {990, 1010, "Dealer - $ 990, Player - $ 1010"},
      {-10, 12.5f, "Dealer - $ -10, Player - $ 12.5"},
      {0, 0.5f, "Dealer - $ 0, Player - $ .5"},
      {12345678, 1, "Dealer - $ 1.234568E+07, Player - $ 1"},
  };
  for (const auto& c : cases) {
    Listening t;
    t.game.DealerBank = c.dealer;
    t.game.PlayerBank = c.player;
    t.game.DescribeMoney();
    EXPECT_EQ(t.vt.described, std::vector<std::string>{c.told});
  }
}

// A phone offers its digits for the numbers and its letters for the rest.
TEST(TypedText, EachFieldAsksForWhatItTakes) {
  using console::TypedText;
  Listening t;
  t.vt.Keys("Ann\r500\r1");
  t.vt.Keys("YN");  // parameters okay, no card back choice
  t.game.PlayerSetup();
  // Each field asks for its kind of typing and then withdraws it with kNone. The pairs are name,
  // bankroll, pause and the two Y/N questions; without a mouse driver no mouse question comes
  // between them.
  EXPECT_EQ(t.vt.typingAsked, (std::vector<TypedText>{TypedText::kText, TypedText::kNone, TypedText::kNumber,
                                                      TypedText::kNone, TypedText::kNumber, TypedText::kNone,
                                                      TypedText::kText, TypedText::kNone, TypedText::kText,
                                                      TypedText::kNone}));
  t.vt.typingAsked.clear();
  t.game.DrawTable();
  t.vt.Keys("B25\r");
  t.game.DealCommands();
  // The B is a command key and asks for nothing, so only the bet amount appears here.
  EXPECT_EQ(t.vt.typingAsked, (std::vector<TypedText>{TypedText::kNumber, TypedText::kNone}));
}

}  // namespace
