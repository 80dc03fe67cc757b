#pragma once
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "ui/kit.h"

namespace kvz::ui {

// How drawText treats a cell's empty pixels: painted in the background
// colour, or left as they are.
enum class TextMode { opaque, transparent };
inline constexpr TextMode textOpaque = TextMode::opaque;
inline constexpr TextMode textTransparent = TextMode::transparent;

// Makes the image the active text font with the given glyph height.
void installFont(Kit& kit, const FontImage& image, int height);

// Draws text cell by cell from (x, y): opaque paints the cell's empty pixels
// in bg, transparent leaves them; the pen advances by the
// width table (or by a non-zero advance). Pixels right of x = 639 are cut.
// Returns the pen after the last glyph.
int drawText(Screen& screen, const Kit& kit, TextMode mode, std::string_view text, int x, int y, int fg, int bg,
             int advance = 0);

// The sum of the width-table advances of the text's bytes.
int textWidth(const FontImage& font, std::string_view text);

// A whole number right-aligned in two or three characters, as the counters
// and the lists show it.
std::string twoCharacterForm(int v);
std::string threeCharacterForm(int v);

}  // namespace kvz::ui
