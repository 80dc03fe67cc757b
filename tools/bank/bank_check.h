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
#include "formats/bank_file.h"
#include "formats/font_file.h"

namespace kvz::bank {

// Pen advance in pixels of each glyph code, from the font file.
using WidthTable = std::array<uint8_t, 256>;
inline constexpr size_t fontFileSize = fontfile::fileBytes;
using fontfile::widthTableOffset;

// The width table of a C14.FNT image; reports a file of the wrong size.
std::optional<WidthTable> widthsFromFont(const std::string& fileName, std::string_view fontBytes,
                                         Diagnostics& problems);

using bankfile::questionLineChars;
using bankfile::questionLinePixels;
inline constexpr size_t questionMaxLines = bankfile::questionMaxLines;
inline constexpr size_t answerMaxBytes = bankfile::answerLineChars;
inline constexpr int answerMaxPixels = bankfile::answerLinePixels;

// The fewest records per group for a bank to be accepted (groups 1..6).
using MinSizes = std::array<int, 6>;
inline constexpr MinSizes defaultMinSizes{90, 45, 113, 90, 90, 23};
// What the game needs for a full cycle of 15 games without repetition.
inline constexpr MinSizes gameMinSizes = bankfile::gameMinimumGroupSizes;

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
