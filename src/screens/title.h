// The title screen: a grey screen in a dark frame, the strip of menu buttons
// and the title picture, with the pointer at its start position.
#pragma once
#include "platform/device.h"
#include "ui/kit.h"

namespace kvz::screens {

// Draws it; the title picture must already be in the device's picture buffer.
void showTitleScreen(Device& d, Kit& kit);

}  // namespace kvz::screens
