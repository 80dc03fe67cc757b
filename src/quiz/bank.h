// The question bank file: lines ended by CR LF, "**" ending each group, one
// compressed record per other line.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/quiz.h"

namespace kvz {

struct DecodedQuestion {
  int answerCount = 0;
  std::array<std::string, 6> fields;  // 1: question, 2: correct answer, 3..5: wrong answers
};

namespace quiz {

// Reads the bank's bytes into the bank state. Records are stored as read.
void loadQuestionBank(QuestionBank& bank, const std::vector<uint8_t>& file);
// Whether a loaded bank holds together well enough to be played: every
// record with 2..4 answers and at most five fields, at most 800 records and
// seven groups, and groups 1..6 large enough for a cycle of 15 games.
bool bankIsPlayable(const QuestionBank& bank);
// The smallest group sizes a full cycle needs.
inline constexpr std::array<int, 6> minimumGroupSizes = bankfile::gameMinimumGroupSizes;

DecodedQuestion decodeQuestion(std::string_view record);

}  // namespace quiz
}  // namespace kvz
