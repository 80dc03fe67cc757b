#pragma once
#include <array>
#include <cstdint>

namespace kvz {

// One palette entry: red, green, blue, each 0..63.
struct Rgb6 {
  uint8_t r, g, b;
  bool operator==(const Rgb6&) const = default;
};
inline constexpr int colourCount = 16;
// A colour number keeps its low four bits, a palette level its low six.
inline constexpr int colourMask = colourCount - 1;
inline constexpr int levelMask = 63;
using Palette = std::array<Rgb6, colourCount>;

// The palette of a freshly entered 640x480 16-colour mode.
// clang-format off
inline constexpr Palette standardPalette{{
    {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};

// The program's own palette, set at the end of start-up.
inline constexpr Palette startPalette{{
    {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {50, 32, 11}, {42, 0, 0}, {42, 0, 42}, {41, 26, 0}, {42, 42, 42},
    {21, 21, 21}, {0, 63, 63}, {21, 63, 21}, {63, 49, 44}, {63, 21, 21}, {63, 36, 3}, {63, 63, 21}, {63, 63, 63},
}};

// clang-format on

// The 16 colours by their names in the standard palette. The program's own
// palette gives four of them other shades: cyan a light brown, light blue a
// bright cyan, light cyan a pale pink, light magenta an orange.
namespace colour {
enum Colour : int {
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  lightGrey,
  darkGrey,
  lightBlue,
  lightGreen,
  lightCyan,
  lightRed,
  lightMagenta,
  yellow,
  white,
};
}  // namespace colour

// 6-bit DAC value to 8 bits, as a screenshot shows it.
inline constexpr uint8_t expand6to8(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// Where a 32-bit pixel keeps each 8-bit level; alpha is the top byte.
struct PixelLayout {
  int redShift, greenShift, blueShift;
};
// SDL's ARGB8888 texture, and a canvas's bytes R, G, B, A on a
// little-endian machine.
inline constexpr PixelLayout argbPixels{16, 8, 0};
inline constexpr PixelLayout rgbaBytes{0, 8, 16};
inline constexpr uint32_t opaqueAlpha = 0xFF000000u;

// An entry as an opaque pixel of that layout, at the levels a screenshot shows.
inline constexpr uint32_t packedPixel(Rgb6 c, PixelLayout at) {
  return opaqueAlpha | (uint32_t{expand6to8(c.r)} << at.redShift) | (uint32_t{expand6to8(c.g)} << at.greenShift) |
         (uint32_t{expand6to8(c.b)} << at.blueShift);
}

}  // namespace kvz
