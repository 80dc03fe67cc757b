// State of the screen interaction kit: the active font, the button lookup
// result and the layout it uses, the software pointer, the time meter
// signals the readers watch, and the paragraph printer's line position.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "formats/font_file.h"
#include "formats/geometry.h"
#include "platform/screen.h"

namespace kvz {

inline constexpr size_t fontFileBytes = fontfile::fileBytes;
using FontImage = std::array<uint8_t, fontFileBytes>;

// A button's box as the catalogue gives it: from (x, y) to (x + w, y + h),
// both ends included, so it is w + 1 pixels wide and h + 1 high.
struct ButtonBox {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr Rect rect() const { return {x, y, x + w, y + h}; }
};

// Play panel geometry, set once at start-up.
struct Layout {
  int panelLeft = 10;
  int panelTop = 46;
  std::array<int, 5> answerRowTop{0, 186, 218, 250, 282};  // rows 1..4
};

// The time meter: one segment a second, the question's time up after 40.
inline constexpr int meterSeconds = 40;
// Kit::meterRedrawn: idle, the tick is drawing (the pointer is hidden), the
// tick has drawn and the pointer must be drawn again.
inline constexpr int meterIdle = 0;
inline constexpr int meterPointerPending = 1;
inline constexpr int meterDrawing = 2;

// The pointer's saved background: 70 words, where a 12x15 capture takes 124
// bytes.
inline constexpr size_t pointerBackgroundBytes = 140;

struct Kit {
  // Not copyable: activeFont points into the kit's own fontImage, and a copy
  // would draw with the original's font.
  Kit() = default;
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  FontImage fontImage{};
  const FontImage* activeFont = nullptr;
  int fontHeight = fontfile::cellHeight;

  Layout layout;
  ButtonBox buttonBox;
  std::string buttonLabel;

  int pointerX = 0, pointerY = 0;
  // The last action readEvent returned was a finger's tap on a touch screen.
  bool pointerTapped = false;
  int pointerWantX = 0, pointerWantY = 0;
  bool pointerFrozen = false;
  int mousePresent = 0;
  ImageBuffer pointerBackground{pointerBackgroundBytes};

  int meterTicks = 0;    // seconds elapsed on the open question, 0..40
  int meterRedrawn = 0;  // 2 while the tick draws, 1 when the pointer needs redrawing

  int textLineY = 0;
};

// The pointer's tip.
inline Point pointerAt(const Kit& kit) { return {kit.pointerX, kit.pointerY}; }

}  // namespace kvz
