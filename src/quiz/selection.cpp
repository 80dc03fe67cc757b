#include "quiz/selection.h"

#include <utility>

namespace kvz::quiz {

void initQuestionOrder(Device& d, const QuestionBank& bank, QuestionSelection& sel) {
  for (int i = 1; i <= bank.questionCount && i <= bankCapacity; ++i) sel.questionOrder[i] = i;
  shuffleGroups(d, bank, sel);
}

void shuffleGroups(Device& d, const QuestionBank& bank, QuestionSelection& sel) {
  for (int g = 1; g <= bank.groupCount && g <= groupCapacity; ++g) {
    const int start = g == 1 ? 1 : bank.groupEnds[g - 1] + 1;
    const int end = bank.groupEnds[g];
    const int n = end - start + 1;
    for (int i = start; i <= end; ++i) {
      const int j = platform::randomIndex(d, start, n);
      std::swap(sel.questionOrder[i], sel.questionOrder[j]);
    }
  }
}

void advanceGameCycle(Device& d, const QuestionBank& bank, QuestionSelection& sel) {
  ++sel.gamesPlayed;
  if (sel.gamesPlayed == gamesPerCycle + 1) {
    sel.gamesPlayed = 1;
    shuffleGroups(d, bank, sel);
  }
}

void selectGameQuestions(Device& d, const QuestionBank& bank, QuestionSelection& sel, int p) {
  const auto& e = bank.groupEnds;
  struct Block {
    int firstPosition, size, groupStart;
  };
  const Block blocks[] = {{1, 4, 0}, {5, 2, e[1]}, {7, 5, e[2]}, {12, 4, e[3]}, {16, 4, e[4]}, {20, 1, e[5]}};
  for (const Block& b : blocks)
    for (int k = 0; k < b.size; ++k)
      sel.gameQuestions[b.firstPosition + k] = sel.questionOrder[b.groupStart + b.size * (p - 1) + 1 + k];
  for (int i = 1; i <= gameLength; ++i) {
    const int j = platform::randomIndex(d, 1, gameLength);
    std::swap(sel.gameQuestions[i], sel.gameQuestions[j]);
  }
}

}  // namespace kvz::quiz
