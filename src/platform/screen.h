// The indexed framebuffer and the drawing primitives of the 640x480
// 16-colour display. The framebuffer is the truth; the palette is applied
// only when the picture is presented.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/geometry.h"
#include "formats/palette.h"

namespace kvz {

inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 480;

inline constexpr Rect wholeScreen{0, 0, screenWidth - 1, screenHeight - 1};

struct Screen {
  std::array<uint8_t, screenWidth * screenHeight> pixels{};
  Palette palette = standardPalette;
  // Raised by every change of pixels or palette, so a backend presents only
  // when something changed.
  uint64_t version = 0;
  // Every pixel changed since the backend last took it lies inside; a
  // palette change covers the whole screen. Lets a backend convert and send
  // only what changed.
  Rect changed;

  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * screenWidth + x]; }
};

// An image buffer of fixed capacity, holding one planar image at its start.
struct ImageBuffer {
  explicit ImageBuffer(size_t capacityBytes) : bytes(capacityBytes, 0) {}
  std::vector<uint8_t> bytes;
};

inline constexpr uint16_t solidLine = 0xFFFF;

namespace display {

// Notes a drawing of the rectangle (clipped to the screen): raises the
// version and widens the changed rectangle.
void markChanged(Screen& s, const Rect& drawn);

void clearScreen(Screen& s);
void setPixel(Screen& s, int x, int y, int colour);
int getPixel(const Screen& s, int x, int y);
// From the first point to the second, both included; the style is read from
// bit 15 down, one bit per pixel, 1 = drawn, starting again at bit 15 on each call.
void drawLine(Screen& s, int x1, int y1, int x2, int y2, int colour, uint16_t style = solidLine);
void drawBox(Screen& s, int x1, int y1, int x2, int y2, int colour);
inline void drawBox(Screen& s, const Rect& r, int colour) { drawBox(s, r.x1, r.y1, r.x2, r.y2, colour); }
void fillBox(Screen& s, int x1, int y1, int x2, int y2, int colour);
inline void fillBox(Screen& s, const Rect& r, int colour) { fillBox(s, r.x1, r.y1, r.x2, r.y2, colour); }
// Copies the inclusive rectangle into the buffer as a planar image; refused
// (false, nothing written) when it lies off the screen or does not fit the buffer.
bool captureImage(const Screen& s, int x1, int y1, int x2, int y2, ImageBuffer& buffer);
inline bool captureImage(const Screen& s, const Rect& r, ImageBuffer& buffer) {
  return captureImage(s, r.x1, r.y1, r.x2, r.y2, buffer);
}
// Puts the buffer's image with its top-left at (x, y), no transparency;
// refused when the image is not whole in the buffer or would leave the screen.
bool putImage(Screen& s, int x, int y, const ImageBuffer& buffer);
void setPaletteColour(Screen& s, int index, int red, int green, int blue);

}  // namespace display
}  // namespace kvz
