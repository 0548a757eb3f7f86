/*
 * Drives the shoe's deals, shuffle, burn and refill on a simulated console, then checks both the
 * card arrays and what the screen shows. A test builds a TestGame, puts chosen cards in the shoe
 * or seeds the random numbers, calls the game and reads the result. What is visible only during a
 * pause or an animation frame is caught by callbacks, which must be set before the call that
 * triggers them. Card arrays count from position 1 and the shoe's top card lies at DeckCount, so
 * the helpers that gather cards skip element 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "table/screen_map.h"
#include "test_support.h"

using namespace testing_support;
using namespace table;

namespace {

TEST(OpeningDeal, TopAndThirdToHand1SecondAndFourthToTheDealer) {
  TestGame t;
  t.game.DrawTable();
  // The first card listed is the top of the shoe: with six cards it is dealt from position 6, and
  // Clubs(4) and Clubs(5) are the two left over.
  t.StackShoe({Clubs(9), Spades(13), Hearts(7), Diamonds(1), Clubs(4), Clubs(5)});
  t.game.OpeningDeal();
  EXPECT_EQ(t.game.Hand1CardCount, 2);
  EXPECT_EQ(t.game.Hand1Cards[1], Clubs(9));
  EXPECT_EQ(t.game.Hand1Cards[2], Hearts(7));
  EXPECT_EQ(t.game.DealerCardCount, 2);
  EXPECT_EQ(t.game.DealerCards[1], Spades(13));
  EXPECT_EQ(t.game.DealerCards[2], Diamonds(1));
  EXPECT_EQ(t.game.DeckCount, 2);
  // A dealt card's position is zeroed before DeckCount drops. Four deals from six empty positions
  // 6 to 3, so position 3 is the last one cleared.
  EXPECT_EQ(t.game.Deck[3], 0);
  EXPECT_FALSE(t.game.HoleCardShown);
  // The hole card is a back; the count shows the face-up ace alone.
  EXPECT_EQ(t.Text(2, 2, 5), " ::: ");
  EXPECT_TRUE(t.Colors(2, 2, 5, kWhite, kRed));
  EXPECT_EQ(t.Text(2, 8, 5), "♦A███");
  EXPECT_EQ(t.game.DealerTotal, 11);
  EXPECT_EQ(t.Text(1, 42, 4), " 11 ");
  EXPECT_EQ(t.game.Hand1Total, 16);
  EXPECT_EQ(t.Text(10, 42, 4), " 16 ");
  EXPECT_EQ(t.Text(7, 6, 8), "Deck 2  ");
  EXPECT_EQ(t.Text(7, 30, 16), std::string(16, ' ')) << "\"Dealing cards...\" is gone";
}

TEST(OpeningDeal, EmptiesThePreviousHands) {
  TestGame t;
  // OpeningDeal deals nothing to Hand 2, so these old cards can disappear only through its
  // explicit reset.
  TestGame::SetHand(t.game.Hand2Cards, t.game.Hand2CardCount, {Hearts(3), Hearts(4)});
  t.game.SplitFlag = true;
  t.game.PairFlag = true;
  // Four cards are just enough. The shoe is checked before a card is taken, not after, so the
  // fourth deal leaves it empty without starting a refill.
  t.StackShoe({Clubs(2), Clubs(3), Clubs(4), Clubs(5)});
  t.game.OpeningDeal();
  EXPECT_EQ(t.game.Hand2CardCount, 0);
  EXPECT_EQ(t.game.Hand2Total, 0);
  EXPECT_FALSE(t.game.SplitFlag);
  EXPECT_FALSE(t.game.PairFlag);
}

TEST(DealCard, GoesToTheNamedHandAndPauses) {
  TestGame t;
  t.StackShoe({Diamonds(6), Clubs(2)});
  TestGame::SetHand(t.game.Hand1Cards, t.game.Hand1CardCount, {Hearts(8)});
  TestGame::SetHand(t.game.Hand2Cards, t.game.Hand2CardCount, {Spades(8)});
  const double before = t.vt.Now();
  t.game.DealTarget = 2;
  t.game.DealCard();
  EXPECT_EQ(t.game.Hand2CardCount, 2);
  EXPECT_EQ(t.game.Hand2Cards[2], Diamonds(6));
  EXPECT_EQ(t.game.Hand1CardCount, 1);
  EXPECT_EQ(t.game.Hand1Cards[2], 0);
  EXPECT_EQ(t.game.DeckCount, 1);
  // 8 + 6: DealCard updates the totals after the card has joined the hand.
  EXPECT_EQ(t.game.Hand2Total, 14);
  EXPECT_EQ(t.Text(15, 8, 5), "♦6███");
  EXPECT_EQ(t.Text(7, 10, 3), " 1 ");
  EXPECT_EQ(t.vt.Now() - before, 1.0) << "the pause of one second";
}

// DealCard has to reject the target itself, because the lookup behind it takes any number other
// than 1 or 2 as the dealer. Without that check, target 3 would give the dealer a card.
TEST(DealCard, ATargetOutsideTheHandsDoesNothing) {
  TestGame t;
  t.StackShoe({Diamonds(6), Clubs(2)});
  const auto screenBefore = t.console.GetScreen().Changes();
  const double before = t.vt.Now();
  t.game.DealTarget = 3;
  t.game.DealCard();
  EXPECT_EQ(t.game.DeckCount, 2);
  EXPECT_EQ(t.game.DealerCardCount + t.game.Hand1CardCount + t.game.Hand2CardCount, 0);
  EXPECT_EQ(t.vt.Now(), before) << "no pause";
  EXPECT_EQ(t.console.GetScreen().Changes(), screenBefore);
}

}  // namespace

namespace {

// The cards in shoe positions 1 to DeckCount.
std::multiset<int> ShoeCards(const game::Game& g) {
  // A multiset keeps duplicates, so a card that lies in the shoe twice still shows in comparisons.
  // The order of the shoe is lost.
  return std::multiset<int>(g.Deck.begin() + 1, g.Deck.begin() + 1 + g.DeckCount);
}

TEST(Shuffle, FiftyOneCardsAndOneBurnt) {
  for (double seed : {0.0, 1.0, 4711.0, 86399.5}) {
    TestGame t;
    t.console.SeedRandom(seed);
    int shuffleFrames = 0;
    t.vt.onFrame = [&](const console::Screen&, console::Pace pace) {
      // The comparison adds 1 for a shuffle frame and 0 for one of another pace.
      shuffleFrames += pace == console::Pace::kShuffle;
    };
    t.game.DrawTable();
    t.game.Shuffle();
    const auto& g = t.game;
    // Seven frames for each card that is accepted, 364 in all. A random pick of a card already
    // taken is skipped before the animation and adds no frame.
    EXPECT_EQ(shuffleFrames, 52 * 7);
    EXPECT_EQ(g.DeckCount, 51);
    EXPECT_EQ(g.BurnCount, 1);
    EXPECT_EQ(g.Deck[52], 0);
    const std::multiset<int> shoe = ShoeCards(g);
    // A set drops duplicates, so 51 entries from 51 positions mean that no card is repeated. With
    // the range check and the burnt card missing from the shoe, this accounts for the whole deck.
    EXPECT_EQ(std::set<int>(shoe.begin(), shoe.end()).size(), 51u) << "51 different cards";
    EXPECT_GE(*shoe.begin(), 1);
    EXPECT_LE(*shoe.rbegin(), 52);
    const int burnt = g.BurnPile[1];
    EXPECT_EQ(shoe.count(burnt), 0u);
    // DecodeCard leaves the rank in the game's own CardRank, which `g` reads because it refers to
    // the same object.
    t.game.DecodeCard(burnt);
    EXPECT_GE(g.CardRank, 2);
    EXPECT_LE(g.CardRank, 9);
    EXPECT_EQ(g.BurnPile[2], 0) << "the taken flags are gone";
    // The shoe band: the pile and both counters, nothing else.
    EXPECT_EQ(t.Text(7, 1, 45), "     Deck 51  :::  Burn 1 " + std::string(19, ' '));
    for (int row = 6; row <= 8; ++row) EXPECT_TRUE(t.Colors(row, 14, 5, kWhite, kRed));
    EXPECT_TRUE(t.Colors(6, 1, 13, kGreen, kGreen));
    EXPECT_TRUE(t.Colors(6, 19, 62, kGreen, kGreen));
    EXPECT_EQ(t.console.GetScreen().Scrolls(), 0);
  }
}

// Each cell of row 7 from column 8 to 24 by its colours: B a back at rest,
// M the moving card, G the light grey place of the new shoe, g cloth.
std::string ShoeBand(const console::Screen& s, int row, int backColor) {
  // The 17 cells are a pile of five, a gap, the shoe pile of five, a gap and a pile of five.
  // `backColor` must not be magenta, or the moving card would be read as a back. A colour pair
  // that fits no case gives '?', which matches no expected band.
  std::string cells;
  for (int col = 8; col <= 24; ++col) {
    const console::Cell& c = s.At(row, col);
    if (c.fg == kWhite && c.bg == backColor) cells += 'B';
    else if (c.fg == kWhite && c.bg == kMagenta) cells += 'M';
    else if (c.fg == kLightGrey && c.bg == kGreen && c.ch == 0xDB) cells += 'G';
    else if (c.fg == kGreen && c.bg == kGreen) cells += 'g';
    else cells += '?';
  }
  return cells;
}

// The frames of one card from the left pile and one from the right, on the
// three starting piles as the shuffle lays them out in `backColor`: the
// band of row 7 by colours, and its characters.
struct Riffle {
  std::vector<std::string> bands, texts;
};
// Setting the colour here also matters for the frames the game keeps: ShuffleFrame drops them when
// the colour or the pattern differs from the last call.
Riffle RiffleTwoCards(TestGame& t, int backColor) {
  t.game.CardBackColor = backColor;
  t.console.SetColor(kGreen, kGreen);
  t.console.ClearScreen();
  for (int row = 6; row <= 8; ++row) {
    t.console.SetColor(kWhite, backColor);
    t.game.PrintAt(row, 8, t.game.BackPattern);
    t.game.PrintAt(row, 20, t.game.BackPattern);
    t.console.SetColor(kLightGrey, kGreen);
    t.game.PrintAt(row, 14, t.game.SolidBlock5);
  }
  Riffle riffle;
  t.vt.onFrame = [&](const console::Screen& s, console::Pace pace) {
    EXPECT_EQ(pace, console::Pace::kShuffle);
    const std::string band = ShoeBand(s, 7, backColor);
    // The game composes a frame on the top row and copies it to the two below, so all three rows
    // must agree.
    EXPECT_EQ(ShoeBand(s, 6, backColor), band);
    EXPECT_EQ(ShoeBand(s, 8, backColor), band);
    riffle.bands.push_back(band);
    std::string text;
    for (int col = 8; col <= 24; ++col) text += static_cast<char>(s.At(7, col).ch);
    riffle.texts.push_back(text);
  };
  // ShuffleFrame takes the side from whether DeckCount is odd. Small counts also keep clear of 51
  // and 52, where a used-up pile is wiped.
  t.game.DeckCount = 1;  // an odd count comes from the left pile
  t.game.ShuffleFrame();
  EXPECT_EQ(t.console.Row(), 8) << "the print position as the last print leaves it";
  // The last frame from the left covers columns 8 to 18, so the cursor stops at 19. From the right
  // it covers 14 to 24 and stops at 25.
  EXPECT_EQ(t.console.Col(), 19);
  EXPECT_EQ(t.console.Background(), backColor);
  t.game.DeckCount = 2;  // an even one from the right
  t.game.ShuffleFrame();
  EXPECT_EQ(t.console.Col(), 25);
  // The callback holds references to `riffle` and `backColor`, which end with this function, so it
  // must not stay installed.
  t.vt.onFrame = nullptr;
  return riffle;
}

// Seven frames from the left, then seven from the right. In the first, one pile cell shows at
// column 8 and the card covers 9 to 13. By the sixth the card lies on 14 to 18, and the seventh
// turns it into a back at rest. The second half therefore starts with a finished shoe pile.
const std::vector<std::string> kRiffleBands = {
    "BMMMMMGGGGGgBBBBB", "BBMMMMMGGGGgBBBBB", "BBBMMMMMGGGgBBBBB", "BBBBMMMMMGGgBBBBB",
    "BBBBBMMMMMGgBBBBB", "BBBBBgMMMMMgBBBBB", "BBBBBgBBBBBgBBBBB",
    "BBBBBgBBBBBMMMMMB", "BBBBBgBBBBMMMMMBB", "BBBBBgBBBMMMMMBBB", "BBBBBgBBMMMMMBBBB",
    "BBBBBgBMMMMMBBBBB", "BBBBBgMMMMMgBBBBB", "BBBBBgBBBBBgBBBBB",
};

TEST(ShuffleFrame, TheRiffleFromTheLeftAndFromTheRight) {
  TestGame t;
  const Riffle riffle = RiffleTwoCards(t, kBlue);
  EXPECT_EQ(riffle.bands, kRiffleBands);
  // A pile shows the leading (left) or trailing (right) part of its pattern.
  ASSERT_EQ(riffle.texts.size(), 14u);
  // Second frame: two pile characters, the whole five-character card, four solid blocks left of
  // the shoe place, the gap and the right pile.
  EXPECT_EQ(riffle.texts[1], " : ::: \xDB\xDB\xDB\xDB  ::: ");
  EXPECT_EQ(riffle.texts[8], " :::   ::: ::: : ");
}

TEST(ShuffleFrame, EveryCardRifflesAlikeAndANewCardBackShowsAtOnce) {
  TestGame t;
  const Riffle first = RiffleTwoCards(t, kBlue);
  // This run replays the pictures kept from the first one instead of drawing them, and the result
  // must not differ.
  const Riffle again = RiffleTwoCards(t, kBlue);
  EXPECT_EQ(again.bands, first.bands);
  EXPECT_EQ(again.texts, first.texts);
  // The chooser's new back, in colour and design.
  t.game.BackPattern = " \xE8\xE8\xE8 ";
  // Blue frames left over from before would come out as '?' here, since the band is now read
  // against red.
  const Riffle red = RiffleTwoCards(t, kRed);
  EXPECT_EQ(red.bands, kRiffleBands);
  ASSERT_EQ(red.texts.size(), 14u);
  EXPECT_EQ(red.texts[8], " \xE8\xE8\xE8   \xE8\xE8\xE8 \xE8\xE8\xE8 \xE8 ");
}

}  // namespace

namespace {

// A full shoe in which only position `at` holds a card that may be burnt.
void StackBurn(TestGame& t, int at, int burnable) {
  // All five are ranks that BurnCard refuses, the ace included. It therefore keeps picking until
  // it hits position `at`, whatever the random sequence.
  const int tenValued[] = {Hearts(1), Clubs(10), Diamonds(11), Spades(12), Hearts(13)};
  for (int pos = 1; pos <= 52; ++pos) t.game.Deck[pos] = tenValued[pos % 5];
  t.game.Deck[at] = burnable;
  t.game.DeckCount = 52;
}

TEST(BurnCard, TakesTheOnlyCardOfTwoToNineFromWhereItLies) {
  const struct {
    int at, card;
    const char* label;
    int fg;
  } cases[] = {
      {52, Diamonds(7), "♦7", kRed},  // the top card: nothing moves
      {10, Spades(8), "♠8", kBlack},
      {1, Hearts(2), "♥2", kRed},
  };
  for (const auto& c : cases) {
    TestGame t;
    StackBurn(t, c.at, c.card);
    const game::CardArray before = t.game.Deck;
    std::string announced, topLabel, bottomLabel;
    bool redOnGreen = false;
    // Read half a second in, while BurnCard pauses with the labels up. Once the pause is over the
    // band is redrawn and they are gone.
    t.vt.At([&] {
      announced = t.Text(7, 28, 13);
      topLabel = t.Text(6, 20, 2);
      bottomLabel = t.Text(8, 23, 2);
      redOnGreen = t.Colors(7, 39, 2, c.fg, kGreen) && t.Colors(6, 20, 2, c.fg, kLightGrey);
    }, 0.5);
    t.game.BurnCard();
    EXPECT_EQ(t.game.RandIndex, c.at);
    EXPECT_EQ(t.game.BurnPile[1], c.card);
    EXPECT_EQ(t.game.BurnCount, 1);
    EXPECT_EQ(t.game.DeckCount, 51);
    EXPECT_EQ(t.game.Deck[52], 0);
    // Cards below the gap stay and those above move down one. With the burnt card at 10, position
    // 10 now holds the old 11 and position 51 the old 52.
    for (int pos = 1; pos <= 51; ++pos)
      EXPECT_EQ(t.game.Deck[pos], before[pos < c.at ? pos : pos + 1]) << c.label << " at " << pos;
    EXPECT_EQ(announced, std::string("I burn the ") + c.label);
    EXPECT_TRUE(redOnGreen) << c.label;
    // Shown on the light grey place, then gone with the announcement.
    EXPECT_EQ(topLabel, c.label);
    EXPECT_EQ(bottomLabel, c.label);
    EXPECT_EQ(t.Text(8, 23, 2), "  ");
    EXPECT_EQ(t.Text(7, 20, 25), "Burn 1 " + std::string(18, ' '));
    EXPECT_EQ(t.Text(7, 6, 8), "Deck 51 ");
  }
}

// A game in the middle of a deal: two cards in each of Hand 1 and the
// dealer's hand, `inShoe` cards in the shoe and the rest discarded.
void MidDeal(TestGame& t, int inShoe) {
  auto& g = t.game;
  TestGame::SetHand(g.Hand1Cards, g.Hand1CardCount, {Hearts(1), Hearts(2)});
  TestGame::SetHand(g.DealerCards, g.DealerCardCount, {Hearts(3), Hearts(4)});
  g.Deck.fill(0);
  g.DeckCount = 0;
  // The hands hold cards 1 to 4, so the shoe starts at 5 and the burn pile takes the rest. With
  // `inShoe` 1 that is card 5 in the shoe and 6 to 52, 47 cards, discarded.
  for (int card = 5; card < 5 + inShoe; ++card) g.Deck[++g.DeckCount] = card;
  g.BurnPile.fill(0);
  g.BurnCount = 0;
  for (int card = 5 + inShoe; card <= 52; ++card) g.BurnPile[++g.BurnCount] = card;
}

// Every card of the deck exactly once, wherever it lies.
bool AllFiftyTwoOnce(const TestGame& t) {
  // Comparing multisets catches a lost card as well as a doubled one. Only positions up to each
  // count are gathered, so stale entries beyond them are ignored.
  std::multiset<int> all = ShoeCards(t.game);
  const auto& g = t.game;
  for (int i = 1; i <= g.BurnCount; ++i) all.insert(g.BurnPile[i]);
  for (int i = 1; i <= g.DealerCardCount; ++i) all.insert(g.DealerCards[i]);
  for (int i = 1; i <= g.Hand1CardCount; ++i) all.insert(g.Hand1Cards[i]);
  for (int i = 1; i <= g.Hand2CardCount; ++i) all.insert(g.Hand2Cards[i]);
  std::multiset<int> deck;
  for (int card = 1; card <= 52; ++card) deck.insert(card);
  return all == deck;
}

TEST(DealCard, AnEmptyShoeTakesBackTheDiscards) {
  TestGame t;
  t.game.DrawTable();
  MidDeal(t, 1);
  t.game.DealTarget = 1;
  t.game.DealCard();
  EXPECT_EQ(t.game.Hand1Cards[3], 5);
  // Taking the last card does not refill the shoe; that waits for the next deal.
  EXPECT_EQ(t.game.DeckCount, 0);
  ASSERT_TRUE(AllFiftyTwoOnce(t));

  // Copied now, because the refill clears the burn pile.
  const std::multiset<int> discards(t.game.BurnPile.begin() + 1, t.game.BurnPile.begin() + 1 + t.game.BurnCount);
  std::string message;
  t.vt.At([&] { message = t.Text(7, 28, 25); }, 0.5);
  t.game.DealCard();
  EXPECT_EQ(message, "Shuffling the discards...");
  EXPECT_EQ(t.game.Hand1CardCount, 4);
  EXPECT_EQ(discards.count(t.game.Hand1Cards[4]), 1u) << "dealt from the discards";
  // The 47 discards less the one just dealt.
  EXPECT_EQ(t.game.DeckCount, 46);
  EXPECT_EQ(t.game.BurnCount, 0);
  EXPECT_TRUE(AllFiftyTwoOnce(t));
  std::multiset<int> shoe = ShoeCards(t.game);
  // With the dealt card put back, the shoe must equal the old discards exactly, which shows that
  // no card on the table was shuffled in.
  shoe.insert(t.game.Hand1Cards[4]);
  EXPECT_EQ(shoe, discards);
  // The refill first lays the cards out in ascending order, so a sorted shoe would mean that the
  // mixing did nothing. The end iterator is one past position 46.
  EXPECT_FALSE(std::is_sorted(t.game.Deck.begin() + 1, t.game.Deck.begin() + 47)) << "mixed";
  EXPECT_EQ(t.Text(7, 6, 8), "Deck 46 ");
  EXPECT_EQ(t.Text(7, 20, 8), "Burn 0  ");
  EXPECT_EQ(t.Text(7, 28, 25), std::string(25, ' '));
  for (int row = 6; row <= 8; ++row) EXPECT_TRUE(t.Colors(row, 14, 5, kWhite, kRed));
}

TEST(OpeningDeal, AnEmptyShoeTakesBackTheDiscards) {
  TestGame t;
  t.game.DrawTable();
  MidDeal(t, 2);
  // The last deal's cards have gone onto the burn pile.
  for (int i = 1; i <= 2; ++i) {
    // Moving the four old hand cards here keeps the deck complete: 46 discards and these make 50,
    // with two in the shoe.
    t.game.BurnPile[++t.game.BurnCount] = t.game.Hand1Cards[i];
    t.game.BurnPile[++t.game.BurnCount] = t.game.DealerCards[i];
  }
  t.game.Hand1CardCount = t.game.DealerCardCount = 0;
  t.game.OpeningDeal();
  // The shoe holds 5 below 6, so Hand 1 gets 6 and the dealer 5. The refill then falls in the
  // middle of the deal and must leave out these two: 50 cards go in, two are dealt and 48 remain.
  EXPECT_EQ(t.game.Hand1Cards[1], 6);
  EXPECT_EQ(t.game.DealerCards[1], 5);
  EXPECT_EQ(t.game.Hand1CardCount, 2);
  EXPECT_EQ(t.game.DealerCardCount, 2);
  EXPECT_EQ(t.game.DeckCount, 48);
  EXPECT_TRUE(AllFiftyTwoOnce(t));
  EXPECT_EQ(t.Text(7, 28, 25), std::string(25, ' '));
}

}  // namespace

namespace {

std::vector<int> ShuffledShoe(std::optional<double> seed, double clock) {
  TestGame t;
  t.vt.Sleep(clock);  // another time of day
  // The clock and the seed are both set before StartUp, since this helper does not seed the random
  // numbers itself.
  t.game.ShoeSeed = seed;
  t.game.StartUp();
  t.game.DrawTable();
  t.game.Shuffle();
  // The braces build the vector from an iterator range, a copy that outlives the local game.
  // Unlike ShoeCards it keeps the order, which is what the seed tests compare.
  return {t.game.Deck.begin() + 1, t.game.Deck.begin() + 1 + t.game.DeckCount};
}

TEST(Shuffle, AFixedSeedReplaysTheShoeWhateverTheClock) {
  // One input changes at a time: the clock under a fixed seed, then the seed under a fixed clock,
  // then the clock with no seed, where the shoe must differ.
  EXPECT_EQ(ShuffledShoe(7, 100), ShuffledShoe(7, 5000));
  EXPECT_NE(ShuffledShoe(7, 100), ShuffledShoe(8, 100));
  EXPECT_NE(ShuffledShoe(std::nullopt, 100), ShuffledShoe(std::nullopt, 5000));
}

}  // namespace
