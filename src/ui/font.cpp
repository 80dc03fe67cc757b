#include "ui/font.h"

#include <algorithm>

#include "formats/planar_image.h"

namespace kvz::ui {
namespace {

using fontfile::cellWidth;

// A cell that lies whole within the screen's width: each glyph row is eight
// pixels written as one word.
void drawWholeCell(Screen& screen, const uint8_t* glyph, int rows, int x, int y, bool transparent, int fg, int bg) {
  using planar::spreadBits;
  for (int r = 0; r < rows; ++r) {
    const int py = y + r;
    if (py < 0 || py >= screenHeight) continue;
    const uint64_t ink = spreadBits[glyph[r]];
    uint8_t* at = screen.pixels.data() + static_cast<size_t>(py) * screenWidth + x;
    if (!transparent)
      planar::storeGroup(ink * fg | (ink ^ planar::lowBitOfEachByte) * bg, at);
    else if (ink != 0)
      planar::storeGroup((planar::loadGroup(at) & ~(ink * 0xFF)) | ink * fg, at);
  }
}

// A cell cut by the screen's left or right edge, pixel by pixel.
void drawCutCell(Screen& screen, const uint8_t* glyph, int rows, int x, int y, bool transparent, int fg, int bg) {
  for (int r = 0; r < rows; ++r) {
    const int py = y + r;
    if (py < 0 || py >= screenHeight) continue;
    for (int k = 0; k < cellWidth; ++k) {
      const int px = x + k;
      if (px < 0 || px >= screenWidth) continue;
      uint8_t& pixel = screen.pixels[static_cast<size_t>(py) * screenWidth + px];
      if (glyph[r] & (0x80 >> k))
        pixel = static_cast<uint8_t>(fg);
      else if (!transparent)
        pixel = static_cast<uint8_t>(bg);
    }
  }
}

}  // namespace

void installFont(Kit& kit, const FontImage& image, int height) {
  kit.activeFont = &image;
  kit.fontHeight = height;
}

int drawText(Screen& screen, const Kit& kit, TextMode mode, std::string_view text, int x, int y, int fg, int bg,
             int advance) {
  int pen = static_cast<int16_t>(x);
  if (!kit.activeFont) return pen;
  const FontImage& font = *kit.activeFont;
  const bool transparent = mode == textTransparent;
  // The span of the cells drawn; the pen may wrap as a 16-bit value.
  int left = pen, right = pen - 1;
  for (char ch : text) {
    left = std::min(left, pen);
    right = std::max(right, pen + cellWidth - 1);
    const auto code = static_cast<uint8_t>(ch);
    const uint8_t* glyph = font.data() + fontfile::cellHeight * code;
    const int rows = std::min(kit.fontHeight, fontfile::cellHeight);
    if (pen >= 0 && pen + cellWidth <= screenWidth)
      drawWholeCell(screen, glyph, rows, pen, y, transparent, fg & colourMask, bg & colourMask);
    else
      drawCutCell(screen, glyph, rows, pen, y, transparent, fg & colourMask, bg & colourMask);
    pen = static_cast<int16_t>(pen + (advance != 0 ? advance : font[fontfile::widthTableOffset + code]));
  }
  if (right >= left)
    display::markChanged(screen, {left, y, right, y + std::min(kit.fontHeight, fontfile::cellHeight) - 1});
  return pen;
}

namespace {

std::string rightAligned(int v, size_t width) {
  std::string digits = std::to_string(v);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

std::string twoCharacterForm(int v) { return rightAligned(v, 2); }
std::string threeCharacterForm(int v) { return rightAligned(v, 3); }

int textWidth(const FontImage& font, std::string_view text) {
  int width = 0;
  for (char ch : text) width += font[fontfile::widthTableOffset + static_cast<uint8_t>(ch)];
  return width;
}

}  // namespace kvz::ui
