// The last screen before the display is handed back: an advertisement for
// the maker's lottery program, shown for at least two seconds.
#pragma once
#include "platform/device.h"
#include "ui/kit.h"

namespace kvz::screens {

void showClosingScreen(Device& d, Kit& kit);

}  // namespace kvz::screens
