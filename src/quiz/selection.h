// The choice of a game's 20 questions: every group walked block by block
// through a shuffled order of its own, reshuffled after a cycle of 15 games.
#pragma once
#include "platform/device.h"
#include "quiz/quiz.h"

namespace kvz::quiz {

inline constexpr int gamesPerCycle = 15;

void initQuestionOrder(Device& d, const QuestionBank& bank, QuestionSelection& sel);
// Exchanges every position of a group with one drawn from the whole group.
void shuffleGroups(Device& d, const QuestionBank& bank, QuestionSelection& sel);
void advanceGameCycle(Device& d, const QuestionBank& bank, QuestionSelection& sel);
// Game p of the cycle takes the p-th block of each group, then mixes the 20.
void selectGameQuestions(Device& d, const QuestionBank& bank, QuestionSelection& sel, int p);

}  // namespace kvz::quiz
