// The picture scaled by the processor to a size that is no whole multiple
// of it (a 1920x1080 desktop shows it 2.25 times), drawn straight into the
// window's pixels. Each window pixel shows one fixed picture pixel, so a
// changed rectangle redrawn alone gives the same pixels as the whole
// picture redrawn.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace kvz::sdl {

// A rectangle of window pixels: its first column and row, and its size.
struct OutputRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

struct ScaledPicture {
  int outputW = 0, outputH = 0;  // the window's pixels it was fitted to
  // Where the picture lies: as large as the window holds, keeping its
  // shape, centred between black bars.
  OutputRect place;
  // For each column and row of the place, the picture's column and row it shows.
  std::vector<uint16_t> sourceColumn, sourceRow;
};

namespace scaled {

// Fits the picture to a window of outputW x outputH pixels (nothing when
// it is already fitted to that size).
void fit(ScaledPicture& s, int outputW, int outputH);
// The window pixels that show the picture's pixels of r, and only those.
OutputRect outputRect(const ScaledPicture& s, const Rect& r);
// Draws those window pixels in the given colours (the window's own values
// for the 16 colours) into rows of 32-bit pixels, pitch bytes apart.
void draw(const ScaledPicture& s, const Screen& screen, const Rect& r, const uint32_t* colours, void* pixels,
          size_t pitch);

}  // namespace scaled
}  // namespace kvz::sdl
