// The checks a question bank must pass before the game can use it: group
// sizes, duplicate questions and texts that must fit the game screen.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bank_format.h"

namespace kvz::bank {

// Pen advance in pixels of each glyph code, from the font file.
using WidthTable = std::array<uint8_t, 256>;
inline constexpr size_t fontFileSize = 3840;
inline constexpr size_t widthTableOffset = 3584;

// The width table of a C14.FNT image; reports a file of the wrong size.
std::optional<WidthTable> widthsFromFont(const std::string& fileName, std::string_view fontBytes,
                                         Diagnostics& problems);

// The question panel: the game prints the question 61 bytes a line and has
// room for five lines of 492 px; each answer is printed on one line of at
// most 60 bytes beside its button, 462 px.
inline constexpr int questionLineChars = 61;
inline constexpr size_t questionMaxLines = 5;
inline constexpr int questionLinePixels = 492;
inline constexpr size_t answerMaxBytes = 60;
inline constexpr int answerMaxPixels = 462;

// The fewest records per group for a bank to be accepted (groups 1..6).
using MinSizes = std::array<int, 6>;
inline constexpr MinSizes defaultMinSizes{90, 45, 113, 90, 90, 23};
// What the game needs for a full cycle of 15 games without repetition.
inline constexpr MinSizes gameMinSizes{60, 30, 75, 60, 60, 15};

// Sum of the width-table entries of the bytes of text.
int textWidth(std::string_view text, const WidthTable& widths);

// Reports texts of q that do not fit the screen. Without widths only the
// line count and the byte lengths are checked.
void checkFit(const Question& q, const WidthTable* widths, Diagnostics& problems);

// Reports every question whose text was already seen, anywhere in groups.
void checkDuplicates(std::span<const Group* const> groups, Diagnostics& problems);

// Reports a group of number 1..6 with fewer records than its minimum.
void checkGroupSize(const Group& group, const MinSizes& minSizes, Diagnostics& problems);

// The limits of a whole bank file: at least six groups, at most 800
// records, no records after the last separator.
void checkBankLimits(const BankContents& bank, const std::string& fileName, Diagnostics& problems);

// Every check of one group's questions: fit and representability.
void checkQuestions(const Group& group, const WidthTable* widths, Diagnostics& problems);

}  // namespace kvz::bank
