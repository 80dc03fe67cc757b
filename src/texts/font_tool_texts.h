// What kvizotek-font writes on the terminal: its usage and the faults of a
// font source or a font file. Plain ASCII; a code is written as "0xHH".
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/joined.h"

namespace kvz::texts {

inline constexpr std::string_view fontToolUsage =
    "usage: kvizotek-font compile SOURCE.txt OUT.FNT\n"
    "       kvizotek-font preview FONT.FNT OUT.png\n"
    "       kvizotek-font decompile FONT.FNT OUT.txt\n";

// The faults of a font source's line, each after "FILE:LINE: ".
inline std::string advanceOutOfRange(int advance, int maxAdvance) {
  return joined({"advance ", std::to_string(advance), " is outside 0..", std::to_string(maxAdvance)});
}
inline constexpr std::string_view secondDefaultAdvance = "second default-advance line";
inline constexpr std::string_view expectedDefaultAdvance = "expected \"default-advance N\"";
inline constexpr std::string_view defaultAdvanceAfterGlyph = "default-advance must come before the first glyph";
inline constexpr std::string_view noDefaultAdvance = "no default-advance line";
inline constexpr std::string_view expectedGlyphHeader = "expected a glyph header \"glyph 0xHH advance N name\"";
inline constexpr std::string_view expectedGlyphWords = "expected \"glyph 0xHH advance N name\"";
inline std::string badCode(std::string_view word) { return joined({"bad code \"", word, "\", expected 0x00..0xFF"}); }
inline std::string badAdvance(std::string_view word) { return joined({"bad advance \"", word, "\""}); }
inline std::string duplicateGlyph(std::string_view code, int firstLine) {
  return joined({"duplicate glyph ", code, " (first at line ", std::to_string(firstLine), ")"});
}
inline std::string letterUnnamed(std::string_view code, std::string_view letter) {
  return joined({"glyph ", code, " is the letter ", letter, ", the header must name it"});
}
inline std::string rowLength(size_t length, int cellWidth) {
  return joined({"row has ", std::to_string(length), " characters, expected ", std::to_string(cellWidth)});
}
inline std::string badRowCharacter(char c) {
  return joined({"bad character '", std::string_view(&c, 1), "' in row, expected '.' or '#'"});
}
inline std::string rowsMissing(std::string_view code, int rows, int cellHeight) {
  return joined({"glyph ", code, " has ", std::to_string(rows), " of ", std::to_string(cellHeight), " rows"});
}

// A font file of the wrong size.
inline std::string fontFileSize(std::string_view file, size_t bytes, size_t fileBytes) {
  return joined({file, ": ", std::to_string(bytes), " bytes, a font file has ", std::to_string(fileBytes)});
}

}  // namespace kvz::texts
