// The about screen: the program, its terms, thanks and credits, laid out by
// the paragraph printer each time it opens.
#pragma once
#include <array>
#include <string_view>

#include "platform/device.h"
#include "texts/screen_texts.h"
#include "ui/kit.h"

namespace kvz::screens {

// Items of the about text; a paragraph is the items up to the next "*", a
// paragraph "#" is a blank line, "##" ends the text.
using texts::aboutText;

void showAboutScreen(Device& d, Kit& kit);

}  // namespace kvz::screens
