#pragma once
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "ui/kit.h"

namespace kvz::ui {

inline constexpr int textOpaque = 0;
inline constexpr int textTransparent = 128;

// Makes the image the active text font with the given glyph height.
void installFont(Kit& kit, const FontImage& image, int height);

// Draws text cell by cell from (x, y): opaque (mode 0 or 1) paints the cell's
// empty pixels in bg, transparent (128) leaves them; the pen advances by the
// width table (or by a non-zero advance). Pixels right of x = 639 are cut.
// Returns the pen after the last glyph.
int drawText(Screen& screen, const Kit& kit, int mode, std::string_view text, int x, int y, int fg, int bg,
             int advance = 0);

// The sum of the width-table advances of the text's bytes.
int textWidth(const FontImage& font, std::string_view text);

// A whole number right-aligned in two or three characters, as the counters
// and the lists show it.
std::string twoCharacterForm(int v);
std::string threeCharacterForm(int v);

}  // namespace kvz::ui
