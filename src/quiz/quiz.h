// State of the quiz: the question bank as read, the per-group question order
// and the current game's questions.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvz {

inline constexpr int bankCapacity = 800;
inline constexpr int groupCapacity = 7;
inline constexpr int gameLength = 20;

struct QuestionBank {
  std::array<std::string, bankCapacity + 1> questionTexts;  // slots 1..800, still compressed
  int questionCount = 0;
  std::array<int, groupCapacity + 1> groupEnds{};  // 1..7: slot of the last record of group k
  int groupCount = 0;
};

struct QuestionSelection {
  std::array<int, bankCapacity + 1> questionOrder{};  // 1..questionCount
  std::array<int, gameLength + 1> gameQuestions{};   // 1..20
  int gamesPlayed = 0;
};

struct Quiz {
  QuestionBank bank;
  QuestionSelection selection;
  int correctSlot = 2;  // field 2..5 of the correct answer of the question shown
  // The x just right of each answer's text (rows 1..4) of the question shown,
  // so that a click on the text chooses the answer.
  std::array<int, 5> answerTextEnd{};
  // During a game the number of correct answers; afterwards the game's points
  // (0 when broken off).
  int gameScore = 0;
  // The opanak picture as the first game read it, so that later games need
  // not read the file again.
  std::optional<std::vector<uint8_t>> opanakPicture;
};

}  // namespace kvz
