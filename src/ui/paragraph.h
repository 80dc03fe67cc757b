#pragma once
#include <string_view>

#include "platform/device.h"
#include "ui/kit.h"

namespace kvz::ui {

// Prints text as left-aligned lines of at most widthChars bytes from
// (x, kit.textLineY), opaque fg on bg, keeping the pointer intact around
// every line; textLineY advances by lineStep a line.
inline constexpr int lineStep = 15;
void printParagraph(Device& d, Kit& kit, int x, std::string_view text, int widthChars, int fg, int bg);

}  // namespace kvz::ui
