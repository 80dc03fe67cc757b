// The editor's lint of the question sources: faults of style that a program
// can find. The house style it checks is written in data/questions/README.md.
#pragma once
#include <span>

#include "bank_format.h"

namespace kvz::bank {

// Every straight quotation mark of a text opens or closes a pair.
void lintQuotes(const Question& q, Diagnostics& problems);

// Every answer starts with a capital letter (behind an opening quotation mark
// when it has one). A question whose choices differ only in letter case asks
// about the case itself and is left alone.
void lintCapitals(const Question& q, Diagnostics& problems);

// No blank at the start or end of a text, no two blanks in a row, no blank
// before a punctuation mark or inside a pair of quotation marks, no doubled
// punctuation (an ellipsis aside), no text ending in a comma, colon or
// semicolon, and the question ends in a question mark.
void lintSpacing(const Question& q, Diagnostics& problems);

// A warning when the right answer shares a word stem with the question and no
// wrong choice does: the question gives the answer away.
void lintGiveaway(const Question& q, Diagnostics& problems);

// Two questions of the group whose texts are nearly the same.
void lintNearDuplicates(const Group& group, Diagnostics& problems);

// A name that at most this many questions of the bank use is distinctive:
// one that stands in another question can give that question away. A name
// more questions use (Београд, Вук, Петровић) is a common subject of the
// bank, and its mention gives nothing away.
inline constexpr size_t distinctiveMaxQuestions = 4;

// Pairs of questions, anywhere in the bank (a game takes questions of every
// group), that hand each other their answers: one question's distinctive
// right answer stands in the other's text, or each one's right answer is a
// wrong choice of the other. Each pair is reported once, as a warning, or
// as an error when unreviewedFails, unless one of the two carries a review
// mark naming the other's right answer. A mark that names no such pair is
// reported too.
void lintSpoilers(std::span<const Group* const> groups, bool unreviewedFails, Diagnostics& problems);

// All of the above over one group.
void lintGroup(const Group& group, Diagnostics& problems);

}  // namespace kvz::bank
