#include "screens/closing.h"

#include "texts/screen_texts.h"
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
constexpr int warningColour = colour::lightRed, screenColour = colour::black;
constexpr int lineChars = 22, wideLineChars = 50;
// The advertisement: a blue plate in a double yellow frame, the maker's name
// on a red plate of its own.
constexpr Rect plate{100, 50, 500, 208};
constexpr int frameInset = 2, innerFrameInset = 4;
constexpr Rect namePlate{200, 113, 373, 129};
constexpr int nameDrop = 2;  // the name's top below its plate's
// The lines' tops: two short ones over the name, two wide ones under it.
constexpr int firstLineY = 70, secondLineY = firstLineY + ui::lineStep, thirdLineY = 145, makersLineY = 170;

// Whether the time of day has reached the end of a pause that began at
// start; the clock starts again at 0 at midnight, which a pause may pass.
bool pauseOver(float start, float end, float now) { return now >= start ? now >= end : now + secondsPerDay >= end; }

}  // namespace

void showClosingScreen(Device& d, Kit& kit, bool listNotWritten) {
  kit.pointerFrozen = true;
  display::clearScreen(d.screen);
  ui::savePointerBackground(d, kit);
  ui::restorePointerBackground(d, kit);
  display::fillBox(d.screen, plate, colour::blue);
  auto line = [&](const texts::PlacedText& t, int y, int chars) {
    kit.textLineY = y;
    ui::printParagraph(d, kit, t.x, t.bytes, chars, colour::white, colour::blue);
  };
  line(texts::lottoLine1, firstLineY, lineChars);
  line(texts::lottoLine2, secondLineY, lineChars);
  display::fillBox(d.screen, namePlate, colour::red);
  ui::drawText(d.screen, kit, ui::textOpaque, texts::makerName.bytes, texts::makerName.x, namePlate.y1 + nameDrop,
               colour::yellow, colour::red, 0);
  line(texts::lottoLine3, thirdLineY, wideLineChars);
  // The makers and how to reach them.
  line(texts::makersLine, makersLineY, wideLineChars);
  display::drawBox(d.screen, plate.inset(frameInset), colour::yellow);
  display::drawBox(d.screen, plate.inset(innerFrameInset), colour::yellow);
  if (listNotWritten) {
    const std::string_view warning =
        d.platform.keepsFilesInBrowser() ? texts::listNotWrittenInBrowser.bytes : texts::listNotWritten;
    ui::drawText(d.screen, kit, ui::textOpaque, warning, warningX, warningY, warningColour, screenColour);
  }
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
    if (ui::readMouseButtons(d, kit) == ui::leftButtonDown) return;
  }
}

}  // namespace kvz::screens
