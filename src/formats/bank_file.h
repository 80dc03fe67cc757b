// The question bank file PITANJA.DAT and the places its texts are shown: the
// limits the game keeps and the bank tool checks against.
#pragma once
#include <array>

namespace kvz::bankfile {

inline constexpr int recordCapacity = 800;  // the game keeps at most 800 records
inline constexpr int groupCapacity = 7;     // and at most 7 group ends
inline constexpr int gameLength = 20;       // questions in one game
// The smallest sizes of groups 1..6 that let a cycle of 15 games ask no
// question twice.
inline constexpr std::array<int, 6> gameMinimumGroupSizes{60, 30, 75, 60, 60, 15};

// The question panel: the question is printed 61 bytes a line, in room for
// five lines of 492 px; each answer on one line of at most 60 bytes beside
// its button, 462 px.
inline constexpr int questionLineChars = 61;
inline constexpr int questionMaxLines = 5;
inline constexpr int questionLinePixels = 492;
inline constexpr int answerLineChars = 60;
inline constexpr int answerLinePixels = 462;

}  // namespace kvz::bankfile
