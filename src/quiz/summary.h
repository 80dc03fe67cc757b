#pragma once
#include "platform/device.h"
#include "quiz/game.h"
#include "quiz/quiz.h"
#include "ui/kit.h"

namespace kvz::quiz {

struct Score {
  int decided = 0;
  int unspent = 0;
  int correctPoints = 0;
  int opanciPoints = 0;
  int timePoints = 0;
  int total = 0;
};

// 5 a correct answer, 5 an opanak left, and the unspent seconds per closed
// question rounded half to even (none without a correct answer).
Score computeScore(int correct, int missCount, int opanciLeft, int timeUsed);
// Prints the results into the question panel, turns button 17 into the
// finishing button and leaves the points in quiz.gameScore.
void showSummary(Device& d, Kit& kit, Quiz& quiz, const GameState& game);

}  // namespace kvz::quiz
