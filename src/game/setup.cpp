// Player setup: name, bankroll, pause interval, the mouse choice and the
// card backs.

#include <array>
#include <string>

#include "console/number_format.h"
#include "game/field_limits.h"
#include "game/game.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

constexpr const char* kNamePrompt = "                     Player's Name: ";
constexpr const char* kBankrollPrompt = "                 Bankroll amount, $ ";
constexpr const char* kPausePrompt = "    Pause interval (1-9, seconds) : ";
constexpr const char* kConfirmPrompt = "           Parameters okay? (Y/N) : ";
constexpr const char* kMouseQuestion = " Do you wish the mouse to be active? (Y/N) : ";
constexpr const char* kCardBackQuestion = " Do you wish to choose the card backs? (Y/N) : ";

constexpr int kNameRow = 1;
constexpr int kBankrollRow = 3;
constexpr int kPauseRow = 5;
constexpr int kConfirmRow = 7;
constexpr int kCheckRow = 9;
constexpr int kDetectRow = 11;
constexpr int kMouseQuestionRow = 13;
constexpr int kMouseChoiceRow = 15;
constexpr int kCardBackRow = 17;

// Keys typed ahead that the end of the dialogue throws away.
constexpr int kFlushPolls = 50;

enum class Field { kName, kBankroll, kPause };

bool IsYes(const std::string& key) { return key == "Y" || key == "y"; }

// The dialogue on its green screen. Every finished line is kept, so that
// the dialogue can be shown again after the card back chooser has taken the
// screen.
class Dialogue {
 public:
  explicit Dialogue(Game& g) : g_(g) {}

  void Start() {
    g_.Con().SetColor(kWhite, kGreen);
    g_.Con().ClearScreen();
    lines_.fill({});
  }
  void Print(int row, const std::string& text) {
    g_.SayAt(row, 1, text);
    lines_[row] = text;
  }
  void Ask(int row, const std::string& question) {
    g_.AskYesOrNo(row, 1, question);
    lines_[row] = question + g_.Key;
  }
  void Redraw() {
    g_.Con().SetColor(kWhite, kGreen);
    g_.Con().ClearScreen();
    for (int row = 1; row < static_cast<int>(lines_.size()); ++row)
      if (!lines_[row].empty()) g_.PrintAt(row, 1, lines_[row]);
  }

  // The game's own line editor: the line is printed anew on every pass with
  // the cursor mark, and only the keys that suit the field go in.
  std::string Edit(int row, const std::string& prompt, Field field) {
    const console::TypingScope typing(
        g_.Con(), field == Field::kName ? console::TypedText::kText : console::TypedText::kNumber);
    std::string text;
    for (;;) {
      // The prompt is said, the field's text shows.
      g_.Con().MoveCursor(row, 1);
      g_.Con().Say(prompt);
      g_.PrintAt(row, 1, prompt + text + "_ ");
      g_.Key.clear();
      g_.PollKey();
      const int code = g_.Key.empty() ? 0 : static_cast<unsigned char>(g_.Key[0]);
      if (code == 0) continue;  // nothing typed, or an arrow or function key
      if (code == 8) {
        if (!text.empty()) text.pop_back();
        continue;
      }
      const bool digit = code >= '0' && code <= '9';
      // A bankroll of 0 would give a game that can never end: a zero is not
      // taken as the first digit, so 0500 still gives 500.
      if (field == Field::kBankroll && code == '0' && text.empty()) continue;
      if (field == Field::kPause) {
        if (code == 13) text = "3";
        else if (digit && code != '0') text = static_cast<char>(code);
        else continue;
        break;
      }
      if (code == 13) {
        if (text.empty()) text = field == Field::kName ? "Player" : "500";
        break;
      }
      const size_t limit = field == Field::kName ? kNameLimit : kBankrollDigits;
      if (text.size() >= limit) continue;
      const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
      // A name never starts with a space.
      const bool space = code == ' ' && !text.empty();
      if (digit || (field == Field::kName && (letter || space))) text += static_cast<char>(code);
    }
    Print(row, prompt + text + "  ");
    return text;
  }

 private:
  Game& g_;
  std::array<std::string, kCardBackRow + 1> lines_{};
};

}  // namespace

void Game::AskYesOrNo(int row, int col, const std::string& question) {
  const console::TypingScope typing(Con());
  do {
    SayAt(row, col, question);
    Key.clear();
    PollKey();
  } while (Key != "Y" && Key != "y" && Key != "N" && Key != "n");
  Con().PrintText(Key);
}

void Game::PlayerSetup() {
  Dialogue dialogue(*this);
  for (;;) {
    dialogue.Start();
    MouseActive = false;
    PlayerName = dialogue.Edit(kNameRow, kNamePrompt, Field::kName);
    PlayerBank = console::ParseNumber(dialogue.Edit(kBankrollRow, kBankrollPrompt, Field::kBankroll));
    PauseSeconds = dialogue.Edit(kPauseRow, kPausePrompt, Field::kPause)[0] - '0';
    dialogue.Ask(kConfirmRow, kConfirmPrompt);
    // Nothing typed before is offered again.
    if (IsYes(Key)) break;
  }

  dialogue.Print(kCheckRow, "       Checking for mouse driver... ");
  Con().MoveCursor(kDetectRow, 1);
  DetectMouse();
  if (!MouseActive) {
    dialogue.Print(kDetectRow, " No mouse driver detected -  you may only use the keyboard...");
  } else {
    dialogue.Print(kDetectRow, " Mouse driver version " + MouseDriverVersion +
                                   " detected - you may use the mouse and/or keyboard.");
    dialogue.Ask(kMouseQuestionRow, kMouseQuestion);
    if (IsYes(Key)) {
      dialogue.Print(kMouseChoiceRow, " Mouse is active - you may use mouse and/or keyboard...");
    } else {
      dialogue.Print(kMouseChoiceRow, " Mouse is not active - you may only use keyboard...");
      MouseActive = false;
    }
  }

  // The card backs can be chosen at the start of every game.
  dialogue.Ask(kCardBackRow, kCardBackQuestion);
  if (IsYes(Key)) {
    // The chooser answers clicks when the player chose the mouse.
    Mouse().SetReporting(MouseActive);
    ChooseCardBack();
    HideMouseCursor();
    dialogue.Redraw();
  }

  // Only keys waiting now are thrown away; a key pressed during the pause
  // ends it and stays for the next reader.
  Key = Con().FlushKeys(kFlushPolls);
  Con().Pause(PauseSeconds);
}

}  // namespace game
