// The picture scaled into a window that is no whole multiple of it: a
// changed rectangle redrawn alone leaves the window's pixels as the whole
// picture redrawn would, and what is sent covers every pixel that changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/scaled_picture.h"

namespace kvz::sdl {
namespace {

constexpr uint32_t bar = 0xDEADBEEF;  // what the window holds outside the picture

struct Window {
  int w, h;
  std::vector<uint32_t> pixels;
  Window(int width, int height) : w(width), h(height), pixels(static_cast<size_t>(width) * height, bar) {}
  void draw(const ScaledPicture& s, const Screen& screen, const Rect& r) {
    static constexpr uint32_t colours[colourCount] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    scaled::draw(s, screen, r, colours, pixels.data(), static_cast<size_t>(w) * sizeof(uint32_t));
  }
};

// A picture with no two neighbouring pixels alike, so any pixel shown
// from the wrong place shows.
void paint(Screen& s, uint32_t seed) {
  for (size_t i = 0; i < s.pixels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    s.pixels[i] = static_cast<uint8_t>((seed >> 16) & 15);
  }
}

TEST(ScaledPicture, SitsWhereTheRenderersLogicalSizePutsIt) {
  const struct {
    int w, h;
    OutputRect place;
  } cases[] = {
      {1920, 1080, {240, 0, 1440, 1080}},  // bars at the sides, 2.25 times
      {1280, 1024, {0, 32, 1280, 960}},    // bars above and below
      {1366, 768, {171, 0, 1024, 768}},    // an odd bar: the extra pixel on the right
      {800, 600, {0, 0, 800, 600}},
  };
  for (const auto& c : cases) {
    ScaledPicture s;
    scaled::fit(s, c.w, c.h);
    const OutputRect& p = s.place;
    EXPECT_EQ(std::vector<int>({p.x, p.y, p.w, p.h}), std::vector<int>({c.place.x, c.place.y, c.place.w, c.place.h}))
        << c.w << "x" << c.h;
  }
}

// The picture with every pixel of r changed.
Screen changedIn(const Screen& before, const Rect& r, uint32_t& seed) {
  Screen after = before;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) after.pixels[static_cast<size_t>(y) * screenWidth + x] ^= (++seed % 15) + 1;
  return after;
}

// The first window pixel that differs between the two and lies outside
// sent, as "x,y"; empty when there is none.
std::string changedOutside(const Window& a, const Window& b, const OutputRect& sent) {
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      const size_t i = static_cast<size_t>(y) * a.w + x;
      const bool inside = x >= sent.x && x < sent.x + sent.w && y >= sent.y && y < sent.y + sent.h;
      if (a.pixels[i] != b.pixels[i] && !inside) return std::to_string(x) + "," + std::to_string(y);
    }
  return {};
}

TEST(ScaledPicture, APartRedrawnGivesTheWholePicturesPixels) {
  // Window sizes of every kind: side bars, bars above, no bars, one
  // smaller than the picture, shares that are no whole pixel.
  const int sizes[][2] = {{1920, 1080}, {1366, 768}, {1280, 1024}, {800, 600}, {1000, 700}, {500, 400}, {641, 481}};
  // Rectangles at the picture's edges and corners, single pixels and
  // single lines, and the pointer-sized ones a move sends.
  const Rect parts[] = {
      {0, 0, 0, 0},         {639, 479, 639, 479}, {0, 479, 15, 479}, {639, 0, 639, 14}, {1, 1, 1, 1},
      {100, 120, 115, 134}, {317, 238, 322, 241}, {7, 300, 7, 477},  {0, 17, 639, 17},  {300, 0, 402, 479},
  };
  for (const auto& size : sizes) {
    ScaledPicture s;
    scaled::fit(s, size[0], size[1]);
    Screen before;
    paint(before, 1);
    uint32_t seed = 2;
    for (const Rect& r : parts) {
      const Screen after = changedIn(before, r, seed);
      Window shown(size[0], size[1]), whole(size[0], size[1]);
      shown.draw(s, before, wholeScreen);
      const Window old = shown;
      shown.draw(s, after, r);
      whole.draw(s, after, wholeScreen);
      const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]) + ", part at " +
                                std::to_string(r.x1) + "," + std::to_string(r.y1);
      ASSERT_EQ(shown.pixels, whole.pixels) << where;
      // Only the sent rectangle reaches the screen: every pixel that
      // changed lies inside it.
      EXPECT_EQ(changedOutside(old, whole, scaled::outputRect(s, r)), "") << where;
      before = after;
    }
  }
}

}  // namespace
}  // namespace kvz::sdl
