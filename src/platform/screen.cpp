#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "formats/planar_image.h"

namespace kvz::display {
namespace {

bool onScreen(int x, int y) { return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight; }

void plot(Screen& s, int x, int y, int colour) {
  if (onScreen(x, y)) s.pixels[static_cast<size_t>(y) * screenWidth + x] = static_cast<uint8_t>(colour & colourMask);
}

// Fills the rectangle's part on the screen; false when it lies wholly beside it.
bool fillClipped(Screen& s, int x1, int y1, int x2, int y2, int colour) {
  const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), screenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), screenHeight - 1);
  if (left > right) return false;
  if (top > bottom) return true;
  const auto length = static_cast<size_t>(right) - left + 1;
  uint8_t* row = s.pixels.data() + static_cast<size_t>(top) * screenWidth + left;
  const auto value = static_cast<uint8_t>(colour & colourMask);
  // The boxes' sides are columns of one pixel: a call of memset a pixel
  // cost more than the store.
  if (length == 1) {
    for (int y = top; y <= bottom; ++y, row += screenWidth) *row = value;
    return true;
  }
  for (int y = top; y <= bottom; ++y, row += screenWidth) std::memset(row, value, length);
  return true;
}

void markWhole(Screen& s) { markChanged(s, wholeScreen); }

}  // namespace

void markChanged(Screen& s, const Rect& drawn) {
  ++s.version;
  const Rect visible = intersection(drawn, wholeScreen);
  if (!visible.empty()) s.changed = unite(s.changed, visible);
}

void clearScreen(Screen& s) {
  s.pixels.fill(0);
  markWhole(s);
}

void setPixel(Screen& s, int x, int y, int colour) {
  plot(s, x, y, colour);
  markChanged(s, {x, y, x, y});
}

int getPixel(const Screen& s, int x, int y) { return onScreen(x, y) ? s.at(x, y) : 0; }

void drawLine(Screen& s, int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  if (style == solidLine && (x1 == x2 || y1 == y2)) {
    // The stripes, boxes and the meter are solid straight lines: the same
    // pixels as the general walk, filled a row or a column at once.
    fillClipped(s, x1, y1, x2, y2, colour);
    markChanged(s, spanning({x1, y1}, {x2, y2}));
    return;
  }
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int bit = 15;
  for (int x = x1, y = y1;;) {
    if (style & (1u << bit)) plot(s, x, y, colour);
    bit = bit == 0 ? 15 : bit - 1;
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
  markChanged(s, spanning({x1, y1}, {x2, y2}));
}

void drawBox(Screen& s, int x1, int y1, int x2, int y2, int colour) {
  drawLine(s, x1, y1, x2, y1, colour);
  drawLine(s, x1, y2, x2, y2, colour);
  drawLine(s, x1, y1, x1, y2, colour);
  drawLine(s, x2, y1, x2, y2, colour);
}

void fillBox(Screen& s, int x1, int y1, int x2, int y2, int colour) {
  if (fillClipped(s, x1, y1, x2, y2, colour)) markChanged(s, spanning({x1, y1}, {x2, y2}));
}

bool captureImage(const Screen& s, int x1, int y1, int x2, int y2, ImageBuffer& buffer) {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  if (!onScreen(left, top) || !onScreen(left + width - 1, top + height - 1)) return false;
  if (planar::imageBytes(width, height) > buffer.bytes.size()) return false;
  planar::encodeInto(s.pixels.data() + static_cast<size_t>(top) * screenWidth + left, screenWidth, width, height,
                     buffer.bytes.data());
  return true;
}

bool putImage(Screen& s, int x, int y, const ImageBuffer& buffer) {
  const uint8_t* image = buffer.bytes.data();
  if (!planar::whole(image, buffer.bytes.size())) return false;
  const int width = planar::widthOf(image), height = planar::heightOf(image);
  if (width == 0 || height == 0) return true;
  if (!onScreen(x, y) || !onScreen(x + width - 1, y + height - 1)) return false;
  planar::decodeInto(image, s.pixels.data() + static_cast<size_t>(y) * screenWidth + x, screenWidth);
  markChanged(s, {x, y, x + width - 1, y + height - 1});
  return true;
}

void setPaletteColour(Screen& s, int index, int red, int green, int blue) {
  if (index < 0 || index >= colourCount) return;
  s.palette[index] = {static_cast<uint8_t>(red & levelMask), static_cast<uint8_t>(green & levelMask),
                      static_cast<uint8_t>(blue & levelMask)};
  markWhole(s);
}

}  // namespace kvz::display
