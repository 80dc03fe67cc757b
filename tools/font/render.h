// Draws text with the font the way the game does: cell by cell, the pen
// moving by each code's advance, a later cell overwriting an earlier one.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "font.h"

namespace kvz::font {

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row-major palette indices

  Canvas(int w, int h, uint8_t colour) : width(w), height(h), pixels(static_cast<size_t>(w) * h, colour) {}
  void set(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = colour;
  }
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void fillRect(int x, int y, int w, int h, uint8_t colour);
};

inline constexpr int transparent = -1;

// Draws the text's cells with their top-left at (x, y), each pixel as a
// scale x scale block; background = transparent leaves the cells' empty
// pixels alone. Returns the pen position after the text (in unscaled pixels
// from x, plus x).
int drawText(Canvas& canvas, const Font& font, std::string_view text, int x, int y, uint8_t ink, int background,
             int scale = 1);

// The preview sheet: every glyph enlarged on a grid (its advance shaded), then
// the program's fixed texts at their screen positions with their right
// limits, and sample lines, at natural size and doubled.
Canvas renderPreview(const Font& font);

}  // namespace kvz::font
