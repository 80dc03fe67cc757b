// The faults of an XPM picture source, as kvizotek-pictures writes them,
// each after "FILE:LINE: ". Plain ASCII.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/joined.h"

namespace kvz::texts {

// The C declaration around the strings.
inline constexpr std::string_view xpmCommentOpen = "comment is not closed";
inline constexpr std::string_view xpmStringOpen = "string is not closed on its line";
inline constexpr std::string_view xpmNoMark = "not an XPM file: it must begin with /* XPM */";
inline constexpr std::string_view xpmStringBeforeBrace = "string before the opening '{'";
inline constexpr std::string_view xpmNoBrace = "no '{' opening the image strings";
inline constexpr std::string_view xpmStringsOpen = "image strings are not closed with '}'";
inline std::string xpmAfterString(char c) {
  return joined({"unexpected '", std::string_view(&c, 1), "' after a string (missing ','?)"});
}
inline std::string xpmNotAString(char c) {
  return joined({"unexpected '", std::string_view(&c, 1), "' where a string belongs"});
}
inline constexpr std::string_view xpmTextAfterEnd = "text after the closing '};'";

// The colours.
inline constexpr std::string_view xpmTransparent =
    "colour None (transparent) is not allowed: the game draws every pixel";
inline std::string xpmColourForm(std::string_view value) {
  return joined({"colour '", value, "' must be written as #RRGGBB"});
}
inline std::string xpmColourOutsidePalette(std::string_view value, int colours) {
  return joined({"colour ", value, " is not one of the program's ", std::to_string(colours), " colours"});
}
inline std::string xpmNotAColourKey(std::string_view word) {
  return joined({"'", word, "' is not a colour key (c, m, s, g, g4)"});
}
inline std::string xpmKeyWithoutValue(std::string_view key) { return joined({"colour key '", key, "' has no value"}); }
inline constexpr std::string_view xpmNoColourValue = "colour string has no 'c' (colour) value";
inline std::string xpmColourShorterThanKey(int charsPerPixel) {
  return joined({"colour string shorter than its ", std::to_string(charsPerPixel), "-character key"});
}
inline std::string xpmKeyTwice(std::string_view key) { return joined({"pixel key '", key, "' is defined twice"}); }

// The values string "width height colours chars-per-pixel".
inline constexpr std::string_view xpmValuesForm = "values string must be \"width height colours chars-per-pixel\"";
inline std::string xpmValueNotANumber(std::string_view word) {
  return joined({"'", word, "' in the values string is not a number"});
}
inline constexpr std::string_view xpmSideBelowOne = "width and height must be at least 1";
inline std::string xpmSideOverLargest(int largestSide) {
  return joined({"width and height must be at most ", std::to_string(largestSide)});
}
inline constexpr std::string_view xpmNoColour = "at least one colour is needed";
inline std::string xpmCharsPerPixelRange(int most) {
  return joined({"characters per pixel must be 1 to ", std::to_string(most)});
}
inline constexpr std::string_view xpmNoValues = "no values string (width height colours chars-per-pixel)";

// The rows.
inline std::string xpmRowLength(int row, size_t length, size_t needed) {
  return joined({"row ", std::to_string(row), " has ", std::to_string(length), " characters, the width needs ",
                 std::to_string(needed)});
}
inline std::string xpmUndefinedKey(int pixel, int row, std::string_view key) {
  return joined(
      {"pixel ", std::to_string(pixel), " of row ", std::to_string(row), " uses the undefined key '", key, "'"});
}
inline std::string xpmTooFewColours(int promised, size_t given) {
  return joined(
      {"the values string promises ", std::to_string(promised), " colours, only ", std::to_string(given), " given"});
}
inline std::string xpmTooFewRows(int promised, size_t given) {
  return joined(
      {"the values string promises ", std::to_string(promised), " rows, only ", std::to_string(given), " given"});
}
inline std::string xpmMoreRows(int height) { return joined({"more rows than the height ", std::to_string(height)}); }

}  // namespace kvz::texts
