#include "ui/font.h"

#include <algorithm>

namespace kvz::ui {

void installFont(Kit& kit, const FontImage& image, int height) {
  kit.activeFont = &image;
  kit.fontHeight = height;
}

int drawText(Screen& screen, const Kit& kit, int mode, std::string_view text, int x, int y, int fg, int bg,
             int advance) {
  int pen = static_cast<int16_t>(x);
  if (!kit.activeFont) return pen;
  const FontImage& font = *kit.activeFont;
  const bool transparent = mode == textTransparent;
  constexpr int cellWidth = 8, maxRows = 14;
  // The span of the cells drawn; the pen may wrap as a 16-bit value.
  int left = pen, right = pen - 1;
  for (char ch : text) {
    left = std::min(left, pen);
    right = std::max(right, pen + cellWidth - 1);
    const auto code = static_cast<uint8_t>(ch);
    for (int r = 0; r < kit.fontHeight && r < maxRows; ++r) {
      const int py = y + r;
      if (py < 0 || py >= screenHeight) continue;
      const uint8_t bits = font[14 * code + r];
      for (int k = 0; k < cellWidth; ++k) {
        const int px = pen + k;
        if (px < 0 || px >= screenWidth) continue;
        const bool ink = bits & (0x80 >> k);
        if (ink)
          screen.pixels[static_cast<size_t>(py) * screenWidth + px] = static_cast<uint8_t>(fg & 15);
        else if (!transparent)
          screen.pixels[static_cast<size_t>(py) * screenWidth + px] = static_cast<uint8_t>(bg & 15);
      }
    }
    pen = static_cast<int16_t>(pen + (advance != 0 ? advance : font[3584 + code]));
  }
  if (right >= left) display::markChanged(screen, left, y, right, y + std::min(kit.fontHeight, maxRows) - 1);
  return pen;
}

int textWidth(const FontImage& font, std::string_view text) {
  int width = 0;
  for (char ch : text) width += font[3584 + static_cast<uint8_t>(ch)];
  return width;
}

}  // namespace kvz::ui
