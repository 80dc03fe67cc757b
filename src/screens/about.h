// The about screen: the program, its terms, thanks and credits, laid out by
// the paragraph printer each time it opens.
#pragma once
#include <array>
#include <string_view>

#include "platform/device.h"
#include "ui/kit.h"

namespace kvz::screens {

// Items of the about text; a paragraph is the items up to the next "*", a
// paragraph "#" is a blank line, "##" ends the text.
extern const std::array<std::string_view, 28> aboutText;

void showAboutScreen(Device& d, Kit& kit);

}  // namespace kvz::screens
