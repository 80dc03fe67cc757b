#include "platform/sdl/scaled_picture.h"

#include <cstring>

namespace kvz::sdl::scaled {
namespace {

// The first window pixel of a place `size` long whose picture pixel is at
// least `source`, out of `sourceSize`: ceil(source * size / sourceSize).
int firstShowing(int source, int size, int sourceSize) {
  return static_cast<int>((static_cast<int64_t>(source) * size + sourceSize - 1) / sourceSize);
}

void fillMap(std::vector<uint16_t>& map, int size, int sourceSize) {
  map.resize(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i)
    map[static_cast<size_t>(i)] = static_cast<uint16_t>(static_cast<int64_t>(i) * sourceSize / size);
}

}  // namespace

void fit(ScaledPicture& s, int outputW, int outputH) {
  if (s.outputW == outputW && s.outputH == outputH) return;
  s.outputW = outputW;
  s.outputH = outputH;
  // The same place the renderer's logical size gives the picture, so that
  // the mouse it maps into the picture lies over the pixels drawn here.
  OutputRect& p = s.place;
  const int64_t wide = int64_t{outputW} * screenHeight, tall = int64_t{outputH} * screenWidth;
  p.w = wide > tall ? static_cast<int>(tall / screenHeight) : outputW;
  p.h = wide < tall ? static_cast<int>(wide / screenWidth) : outputH;
  p.x = (outputW - p.w) / 2;
  p.y = (outputH - p.h) / 2;
  fillMap(s.sourceColumn, p.w, screenWidth);
  fillMap(s.sourceRow, p.h, screenHeight);
}

OutputRect outputRect(const ScaledPicture& s, const Rect& r) {
  if (r.empty()) return {};
  const OutputRect& p = s.place;
  const int x1 = firstShowing(r.x1, p.w, screenWidth), x2 = firstShowing(r.x2 + 1, p.w, screenWidth);
  const int y1 = firstShowing(r.y1, p.h, screenHeight), y2 = firstShowing(r.y2 + 1, p.h, screenHeight);
  return {p.x + x1, p.y + y1, x2 - x1, y2 - y1};
}

void draw(const ScaledPicture& s, const Screen& screen, const Rect& r, const uint32_t* colours, void* pixels,
          size_t pitch) {
  const OutputRect out = outputRect(s, r);
  if (out.empty()) return;
  auto* base = static_cast<uint8_t*>(pixels);
  const uint8_t* shownRow = nullptr;  // the last row drawn, and the picture row it showed
  int shownSource = -1;
  for (int y = out.y; y < out.y + out.h; ++y) {
    uint8_t* row = base + static_cast<size_t>(y) * pitch + static_cast<size_t>(out.x) * sizeof(uint32_t);
    const int sourceY = s.sourceRow[static_cast<size_t>(y - s.place.y)];
    if (sourceY == shownSource) {
      // A picture row shown on two or three window rows is converted once.
      std::memcpy(row, shownRow, static_cast<size_t>(out.w) * sizeof(uint32_t));
      continue;
    }
    const uint8_t* source = screen.pixels.data() + static_cast<size_t>(sourceY) * screenWidth;
    const uint16_t* column = s.sourceColumn.data() + (out.x - s.place.x);
    auto* dest = reinterpret_cast<uint32_t*>(row);
    for (int x = 0; x < out.w; ++x) dest[x] = colours[source[column[x]] & (colourCount - 1)];
    shownRow = row;
    shownSource = sourceY;
  }
}

}  // namespace kvz::sdl::scaled
