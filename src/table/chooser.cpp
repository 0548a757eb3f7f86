// The card back chooser: the colour of the backs, then one of the eight
// designs previewed in it, then the confirmation. It can only be left by
// accepting, so the game only ever sees accepted card backs.

#include <array>
#include <span>
#include <string>

#include "console/cp437.h"
#include "game/game.h"
#include "table/card_backs.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

constexpr char kEnterCode = 13;
constexpr char kLeftCode = 75;  // the scan codes of the arrow keys
constexpr char kRightCode = 77;
constexpr int kQuestionRow = 23;
constexpr int kYesCol = 40;
constexpr int kNoCol = 48;
const std::string kQuestion = " Current selections okay? (Y/N) : ";
// How long the answer stays up before the caller's screen comes back.
constexpr double kAnswerMoment = 0.5;

// A place the mouse can click, and the marker it puts into Key.
struct HotZone {
  int top, bottom, left, right;
  const char* marker;
};

constexpr std::array<HotZone, 2> kColorZones{{{2, 4, 2, 6, "M1"}, {2, 4, 8, 12, "M2"}}};
constexpr std::array<HotZone, 8> kDesignZones{{
    {9, 11, 2, 6, "M1"},   {9, 11, 8, 12, "M2"},   {9, 11, 14, 18, "M3"},   {9, 11, 20, 24, "M4"},
    {17, 19, 2, 6, "M5"},  {17, 19, 8, 12, "M6"},  {17, 19, 14, 18, "M7"},  {17, 19, 20, 24, "M8"},
}};

int BackColorOf(int colorChoice) { return colorChoice == 1 ? kRed : kBlue; }
bool IsMarker(const std::string& key, char highest) {
  return key.size() == 2 && key[0] == 'M' && key[1] >= '1' && key[1] <= highest;
}

class Chooser {
 public:
  explicit Chooser(Game& g)
      : g_(g), con_(g.Con()), colorChoice_(g.CardBackColor == kBlue ? 2 : 1), designChoice_(g.CardBackDesign) {}

  void Run() {
    con_.SetColor(kWhite, kGreen);
    con_.ClearScreen();
    do {
      ChooseColor();
      ChooseDesign();
    } while (!Confirmed());
  }

 private:
  // Waits for a key, or a click on one of the zones; Key holds what came.
  void ReadKey(std::span<const HotZone> zones) {
    g_.ShowMouseCursor();
    for (;;) {
      if (g_.MouseActive) {
        g_.MouseButton = g_.MouseRow = g_.MouseCol = 0;
        g_.PollMouse();
        if (g_.MouseButton >= 1) {
          const HotZone* hit = ZoneAt(zones);
          if (hit) {
            g_.Key = hit->marker;
            break;
          }
        }
      }
      g_.Key.clear();
      g_.PollKey();
      if (!g_.Key.empty()) break;
    }
    g_.HideMouseCursor();
  }

  const HotZone* ZoneAt(std::span<const HotZone> zones) const {
    for (const HotZone& zone : zones)
      if (g_.MouseRow >= zone.top && g_.MouseRow <= zone.bottom && g_.MouseCol >= zone.left &&
          g_.MouseCol <= zone.right)
        return &zone;
    return nullptr;
  }

  // The next key of a choosing screen: the digit keys and markers choose
  // directly, the arrows step with wrap-around. True on ENTER.
  bool Answered(int& choice, std::span<const HotZone> zones) {
    const int choices = static_cast<int>(zones.size());
    // A click on a sample or preview chose it, and confirms it at once.
    if (IsMarker(g_.Key, static_cast<char>('0' + choices))) {
      g_.Key = "\r";
    } else {
      ReadKey(zones);
    }
    const char code = g_.Key.back();
    const size_t length = g_.Key.size();
    if (code >= '1' && code < '1' + choices && length <= 2) choice = code - '0';
    if (code == kLeftCode && length == 2) --choice;
    if (code == kRightCode && length == 2) ++choice;
    if (choice < 1) choice = choices;
    if (choice > choices) choice = 1;
    if (code == kEnterCode && length == 1) {
      g_.Key.clear();
      return true;
    }
    return false;
  }

  void ChooseColor() {
    for (;;) {
      con_.SetColor(kWhite, kGreen);
      con_.ClearScreen();
      if (!IsMarker(g_.Key, '2')) g_.Key.clear();
      for (int row = 2; row <= 4; ++row) {
        con_.SetColor(kWhite, kRed);
        g_.PrintAt(row, 2, "     ");
        con_.SetColor(kWhite, kBlue);
        g_.PrintAt(row, 8, "     ");
      }
      con_.SetColor(kLightCyan, kGreen);
      g_.PrintAt(5, 4, "1");
      g_.PrintAt(5, 10, "2");
      con_.SetColor(kWhite, kGreen);
      g_.PrintAt(6, colorChoice_ == 1 ? 4 : 10, "^");
      g_.SayAt(2, 15, "   Choose card back color,");
      g_.SayAt(3, 15, "<- hit ENTER to select,");
      g_.PrintAt(4, 15, std::string("   current color is ") + (colorChoice_ == 1 ? "red...   " : "blue...   "));
      if (Answered(colorChoice_, kColorZones)) return;
    }
  }

  void DrawDesignPointer() {
    con_.SetColor(kGreen, kGreen);
    g_.PrintAt(13, 1, g_.BlankLine.substr(0, 24));
    g_.PrintAt(21, 1, g_.BlankLine.substr(0, 24));
    con_.SetColor(kWhite, kGreen);
    g_.PrintAt(designChoice_ <= 4 ? 13 : 21, 4 + 6 * ((designChoice_ - 1) % 4), "^");
  }

  void ChooseDesign() {
    using console::Cp;
    for (;;) {
      g_.CardBackColor = BackColorOf(colorChoice_);
      if (!IsMarker(g_.Key, '8')) g_.Key.clear();
      const std::string blanks = g_.BlankLine.substr(0, 30);
      con_.SetColor(kLightCyan, kGreen);
      g_.PrintAt(2, 15, blanks);
      g_.PrintAt(3, 15, std::string("<- Current selected color is ") + (colorChoice_ == 1 ? "red ...   " : "blue ...   "));
      g_.PrintAt(4, 15, blanks);
      for (int design = 1; design <= 8; ++design) {
        const int top = design <= 4 ? 9 : 17;
        const int col = 2 + 6 * ((design - 1) % 4);
        con_.SetColor(kWhite, g_.CardBackColor);
        for (int row = top; row < top + 3; ++row) g_.PrintAt(row, col, BackPatternOf(design));
        con_.SetColor(kLightCyan, kGreen);
        con_.MoveCursor(top + 3, col + 1);
        con_.PrintNumber(static_cast<float>(design));
      }
      DrawDesignPointer();
      // The bracket that joins both rows of previews to the instructions.
      for (int row = 10; row <= 18; ++row) g_.PrintAt(row, 26, Cp("  │   "));
      g_.PrintAt(10, 26, Cp("<─┐   "));
      g_.SayAt(13, 32, "Choose desired card back, ");
      g_.PrintAt(14, 26, Cp("  ├─  hit ENTER to select,"));
      g_.SayAt(15, 32, "current chosen back is");
      con_.PrintNumber(static_cast<float>(designChoice_));
      con_.PrintText("...");
      g_.PrintAt(18, 26, Cp("<─┘   "));
      if (Answered(designChoice_, kDesignZones)) return;
    }
  }

  bool Confirmed() {
    using console::Cp;
    g_.CardBackDesign = designChoice_;
    DrawDesignPointer();
    con_.SetColor(kLightCyan, kGreen);
    const std::string clear = g_.BlankLine.substr(0, 40);
    for (int row = 10; row <= 18; ++row) {
      if (row == 14) {
        g_.PrintAt(row, 26, Cp("  ├─  Current selected card back is"));
        con_.PrintNumber(static_cast<float>(g_.CardBackDesign));
        con_.PrintText("...");
      } else {
        g_.PrintAt(row, 26, Cp(row == 10 ? "<─┐   " : row == 18 ? "<─┘   " : "  │   ") + clear);
      }
    }
    con_.SetColor(kWhite, kGreen);
    g_.SayAt(kQuestionRow, 2, kQuestion);
    if (g_.MouseActive) {
      con_.SetColor(kBlue, kLightGrey);
      g_.PrintAt(kQuestionRow, kYesCol, " Yes ");
      g_.PrintAt(kQuestionRow, kNoCol, " No  ");
      con_.SetColor(kWhite, kGreen);
    }

    g_.ShowMouseCursor();
    for (;;) {
      if (g_.MouseActive) {
        g_.PollMouse();
        if (g_.MouseButton >= 1 && g_.MouseRow == kQuestionRow) {
          if (g_.MouseCol >= kYesCol && g_.MouseCol < kYesCol + 5) g_.Key = "Y";
          if (g_.MouseCol >= kNoCol && g_.MouseCol < kNoCol + 5) g_.Key = "N";
        }
      }
      if (g_.Key != "Y" && g_.Key != "N") {
        g_.Key.clear();
        g_.PollKey();
      }
      if (g_.Key == "Y" || g_.Key == "y" || g_.Key == "N" || g_.Key == "n") break;
    }
    g_.HideMouseCursor();
    if (g_.Key == "N" || g_.Key == "n") return false;

    if (g_.MouseActive) {
      con_.SetColor(kGreen, kGreen);
      g_.PrintAt(kQuestionRow, kYesCol, g_.BlankLine.substr(0, 30));
      con_.SetColor(kWhite, kGreen);
    }
    g_.PrintAt(kQuestionRow, 2, kQuestion + g_.Key);
    g_.CardBackColor = BackColorOf(colorChoice_);
    g_.CardBackDesign = designChoice_;
    g_.BackPattern = BackPatternOf(designChoice_);
    // The player sees the answer behind the question, and the buttons gone,
    // before the chooser's screen is left behind.
    con_.Delay(kAnswerMoment);
    return true;
  }

  Game& g_;
  console::Console& con_;
  int colorChoice_;
  int designChoice_;
};

}  // namespace

void Game::ChooseCardBack() {
  HideMouseCursor();
  Chooser(*this).Run();
}

}  // namespace game
