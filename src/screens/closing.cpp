#include "screens/closing.h"

#include "ui/encoding.h"
#include "ui/events.h"
#include "ui/font.h"
#include "ui/paragraph.h"

namespace kvz::screens {
namespace {

constexpr float secondsPerDay = 86400.0f;
constexpr float pauseSeconds = 2.0f;
constexpr int64_t pauseMs = 2000;
// Once the pause's moment has passed on the tick's clock, the time of day
// (a single-precision value, a clock of its own) may lag a few hundredths;
// it is looked at this often until it agrees.
constexpr int64_t lagPollMs = 10;
constexpr int warningX = 130, warningY = 240;
constexpr int warningColour = 12, screenColour = 0;

// Whether the time of day has reached the end of a pause that began at
// start; the clock starts again at 0 at midnight, which a pause may pass.
bool pauseOver(float start, float end, float now) { return now >= start ? now >= end : now + secondsPerDay >= end; }

}  // namespace

void showClosingScreen(Device& d, Kit& kit, bool listNotWritten) {
  kit.pointerFrozen = true;
  display::clearScreen(d.screen);
  ui::savePointerBackground(d, kit);
  ui::restorePointerBackground(d, kit);
  display::fillBox(d.screen, 100, 50, 500, 208, 1);
  kit.textLineY = 70;
  ui::printParagraph(d, kit, 210, "Ako igrate loto, ne", 22, 15, 1);
  kit.textLineY = 85;
  ui::printParagraph(d, kit, 207, "igrajte bez ra~unara!", 22, 15, 1);
  display::fillBox(d.screen, 200, 113, 373, 129, 4);
  ui::drawText(d.screen, kit, ui::textOpaque, "Z E N I T   K O M\x8d B", 207, 115, 14, 4, 0);
  kit.textLineY = 145;
  ui::printParagraph(d, kit, 140, "Vrhunski program\xad za izradu loto sistem\xad" "a", 50, 15, 1);
  kit.textLineY = 170;
  // The makers and how to reach them.
  ui::printParagraph(d, kit, 153, "Tim\xad KVIZOTEK, javite se na stranici projekta", 50, 15, 1);
  display::drawBox(d.screen, 102, 52, 498, 206, 14);
  display::drawBox(d.screen, 104, 54, 496, 204, 14);
  if (listNotWritten)
    ui::drawText(d.screen, kit, ui::textOpaque,
                 encoding::fromUtf8("Грешка: листа резултата није уписана на диск!").bytes, warningX, warningY,
                 warningColour, screenColour);
  // The pause reads nothing, so keys typed meanwhile stay waiting.
  const float start = platform::secondsSinceMidnight(d);
  const float end = start + pauseSeconds;
  const int64_t pauseEndMs = platform::monotonicMs(d) + pauseMs;
  for (;;) {
    const int64_t now = platform::monotonicMs(d);
    platform::waitPoint(d, now < pauseEndMs ? pauseEndMs : now + lagPollMs);
    if (pauseOver(start, end, platform::secondsSinceMidnight(d))) break;
  }
  for (;;) {
    platform::waitPoint(d);
    if (!platform::pollKey(d).empty()) return;
    if (ui::readMouseButtons(d, kit) == 1) return;
  }
}

}  // namespace kvz::screens
