// The last screen before the display is handed back: an advertisement for
// the maker's lottery program, shown for at least two seconds.
#pragma once
#include "platform/device.h"
#include "ui/kit.h"

namespace kvz::screens {

// listNotWritten: the ranking list could not be saved just before, which the
// screen tells the player under the advertisement.
void showClosingScreen(Device& d, Kit& kit, bool listNotWritten = false);

}  // namespace kvz::screens
