// One game of up to 20 questions with the time meter, the verdicts, the
// counters, the two opanci and the summary.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/device.h"
#include "quiz/quiz.h"
#include "ui/buttons.h"
#include "ui/kit.h"

namespace kvz::quiz {

// How the open question was closed.
enum class QuestionOutcome { none, brokenOff, answered, skipped, timeUp };

// The sounds of a game: the melody at its end, the alarm when opanci are lost.
enum class GameSound { finished = 1, opanakLost = 2 };

// Per-game state, alive for one call of playGame.
struct GameState {
  int questionNumber = 0;
  int missCount = 0;
  int shownCorrect = 0;
  int shownMisses = 0;
  int opanciLeft = 2;
  bool firstOpanakLost = false;
  int timeUsed = 0;
  bool summaryShown = false;
  int lastAnswerButton = ui::button::answerA + 1;
  int chosenButton = ui::button::none;
  QuestionOutcome questionOutcome = QuestionOutcome::none;
  // When the press on the next button that brought the question up was
  // released; -1 before the first.
  int64_t nextReleasedMs = -1;
  // When a finger's first tap on the break-off came; -1 when none waits
  // for its second.
  int64_t breakOffTappedMs = -1;
};

void playGame(Device& d, Kit& kit, Quiz& quiz);
void showQuestion(Device& d, Kit& kit, Quiz& quiz, std::string_view record);
void drawStripes(Device& d, Kit& kit);
// The one-second tick while a question is open: one more segment of the bar.
void meterTick(Device& d, Kit& kit);
void playSound(Device& d, GameSound kind);

}  // namespace kvz::quiz
