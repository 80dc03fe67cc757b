// The font file C14.FNT: 256 glyph cells of 8x14 pixels, one byte a row with
// bit 7 the leftmost pixel, followed by a table of each code's pen advance.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kvz::fontfile {

inline constexpr int glyphCount = 256;
inline constexpr int cellWidth = 8;
inline constexpr int cellHeight = 14;
inline constexpr size_t widthTableOffset = static_cast<size_t>(glyphCount) * cellHeight;  // 3584
inline constexpr size_t fileBytes = widthTableOffset + glyphCount;                        // 3840

// The mouse pointer: outline cells drawn first, then the filling, each pair
// left cell at x and right cell at x + advance(left).
inline constexpr uint8_t pointerOutlineLeft = 0x9C;
inline constexpr uint8_t pointerOutlineRight = 0x9D;
inline constexpr uint8_t pointerFillLeft = 0x9E;
inline constexpr uint8_t pointerFillRight = 0x9F;
// A rule that joins into a continuous line when repeated.
inline constexpr uint8_t horizontalRule = 0xC4;

}  // namespace kvz::fontfile
