// The screen font: 256 glyph cells of 8x14 pixels and a width table, kept as a
// hand-editable text source and compiled into the 3840-byte font file.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/font_file.h"

namespace kvz::font {

using fontfile::cellHeight;
using fontfile::cellWidth;
using fontfile::glyphCount;
using fontfile::horizontalRule;
using fontfile::pointerFillLeft;
using fontfile::pointerFillRight;
using fontfile::pointerOutlineLeft;
using fontfile::pointerOutlineRight;
using fontfile::widthTableOffset;
inline constexpr int maxAdvance = 16;
inline constexpr size_t fileSize = fontfile::fileBytes;

struct Font {
  // rows[c][r]: pixel row r of code c, bit 7 the leftmost pixel, 1 = ink.
  std::array<std::array<uint8_t, cellHeight>, glyphCount> rows{};
  std::array<uint8_t, glyphCount> advance{};
  bool operator==(const Font&) const = default;

  bool ink(uint8_t code, int x, int y) const { return (rows[code][y] >> (7 - x)) & 1; }
  bool hasInk(uint8_t code) const;
};

struct LoadResult {
  std::optional<Font> font;
  std::string error;  // "file:line: message" or "file: message"
};

// The text source: a "default-advance N" line before any glyph, then blocks of
// a header "glyph 0xHH advance N [name]" and 14 rows of 8 '.'/'#' characters.
// Lines starting with ';' and blank lines between blocks are comments.
LoadResult parseSource(std::string_view text, const std::string& fileName);
// The source text for a font; codes without ink and with the default advance
// are left out.
std::string formatSource(const Font& font, int defaultAdvance);

std::vector<uint8_t> encodeFile(const Font& font);
LoadResult decodeFile(std::span<const uint8_t> bytes, const std::string& fileName);

// What a code shows, as the source's header names it ("А", "right part of Д",
// "pointer outline, left cell"); empty for codes without a fixed use.
std::string describeCode(uint8_t code);

// Sum of the advances of the text's bytes.
int textWidth(const Font& font, std::string_view text);

}  // namespace kvz::font
