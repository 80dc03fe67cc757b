#include "ui/events.h"

#include <algorithm>

#include "ui/font.h"

namespace kvz::ui {
namespace {

// Stand-ins the event reader puts where a key would be: a left click seen,
// the question's time run out.
constexpr uint8_t clickMark = 127;
constexpr uint8_t timeUpMark = 255;
constexpr int arrowStep = 10;  // pixels an arrow key moves the pointer
// The farthest right and down the pointer's tip may go.
constexpr int pointerRightmost = 627, pointerLowest = 441;
// The pointer's picture, whose background is kept while it is shown.
constexpr int pointerWidth = 12, pointerHeight = 15;

void discardWaitingKeys(Device& d) {
  while (!platform::pollKey(d).empty()) {
  }
}

}  // namespace

void readMouseMotion(Device& d, const Kit& kit, int& dx, int& dy) {
  if (kit.mousePresent != 0) d.platform.readMouseMotion(dx, dy);
}

int readMouseButtons(Device& d, const Kit& kit) { return kit.mousePresent != 0 ? d.platform.readMouseButtons() : 0; }

void savePointerBackground(Device& d, Kit& kit) {
  display::captureImage(d.screen, kit.pointerX, kit.pointerY, kit.pointerX + pointerWidth - 1,
                        kit.pointerY + pointerHeight - 1, kit.pointerBackground);
}

void restorePointerBackground(Device& d, Kit& kit) {
  display::putImage(d.screen, kit.pointerX, kit.pointerY, kit.pointerBackground);
}

void drawPointer(Device& d, Kit& kit) {
  if (kit.pointerFrozen) return;
  kit.pointerWantX = std::clamp(kit.pointerWantX, 0, pointerRightmost);
  kit.pointerWantY = std::clamp(kit.pointerWantY, 0, pointerLowest);
  restorePointerBackground(d, kit);
  kit.pointerX = kit.pointerWantX;
  kit.pointerY = kit.pointerWantY;
  d.platform.pointerPlaced(kit.pointerX, kit.pointerY);
  savePointerBackground(d, kit);
  using namespace fontfile;
  static constexpr char outline[] = {static_cast<char>(pointerOutlineLeft), static_cast<char>(pointerOutlineRight)};
  static constexpr char filling[] = {static_cast<char>(pointerFillLeft), static_cast<char>(pointerFillRight)};
  drawText(d.screen, kit, textTransparent, {outline, 2}, kit.pointerX, kit.pointerY, colour::black, 0);
  drawText(d.screen, kit, textTransparent, {filling, 2}, kit.pointerX, kit.pointerY, colour::white, 0);
}

std::string Event::text() const {
  switch (kind) {
    case Kind::mis: return "mis";
    case Kind::enter: return "enter";
    case Kind::vreme: return "vreme";
    case Kind::jok: return "jok";
    case Kind::del: return "del";
    case Kind::key: break;
  }
  return key;
}

Event readEvent(Device& d, Kit& kit) {
  std::string result;
  discardWaitingKeys(d);
  while (result.empty()) {
    platform::waitPoint(d);
    result = platform::pollKey(d);
    if (kit.meterRedrawn == meterPointerPending) {
      kit.meterRedrawn = meterIdle;
      drawPointer(d, kit);
    }
    int dx = 0, dy = 0;
    readMouseMotion(d, kit, dx, dy);
    kit.pointerWantX = kit.pointerX + dx;
    kit.pointerWantY = kit.pointerY + dy;
    if (kit.pointerWantX != kit.pointerX || kit.pointerWantY != kit.pointerY) drawPointer(d, kit);
    if (readMouseButtons(d, kit) == leftButtonDown) result = pckeys::ordinary(clickMark);
    if (kit.meterTicks == meterSeconds) {
      platform::disableSecondTick(d);
      result = pckeys::ordinary(timeUpMark);
    }
  }
  const auto k = static_cast<uint8_t>(result.back());
  if (result.size() == 1) {
    // A click counts only while the button is still down.
    if (k == clickMark && readMouseButtons(d, kit) == leftButtonDown) return {Event::Kind::mis, {}};
    if (k == pckeys::enter) return {Event::Kind::enter, {}};
    if (k == timeUpMark) return {Event::Kind::vreme, {}};
  } else if (result.size() == 2) {
    switch (k) {
      case pckeys::scanLeft: kit.pointerWantX -= arrowStep; break;
      case pckeys::scanRight: kit.pointerWantX += arrowStep; break;
      case pckeys::scanUp: kit.pointerWantY -= arrowStep; break;
      case pckeys::scanDown: kit.pointerWantY += arrowStep; break;
      default: return {Event::Kind::jok, {}};
    }
    drawPointer(d, kit);
  }
  return {Event::Kind::key, result};
}

Event readEntryKey(Device& d, Kit& kit) {
  std::string result;
  discardWaitingKeys(d);
  while (result.empty()) {
    platform::waitPoint(d);
    result = platform::pollKey(d);
    if (readMouseButtons(d, kit) == leftButtonDown) result = pckeys::ordinary(pckeys::enter);
  }
  const auto k = static_cast<uint8_t>(result.back());
  const bool extended = result.size() == 2;
  if (k == pckeys::enter) return {Event::Kind::enter, {}};
  if (k == pckeys::backspace) return {Event::Kind::del, {}};
  if (k == pckeys::scanDelete && extended) return {Event::Kind::del, {}};
  if (k < pckeys::firstPrintable || k > pckeys::lastPrintable) return {Event::Kind::jok, {}};
  if (extended) return {Event::Kind::jok, {}};
  return {Event::Kind::key, result};
}

}  // namespace kvz::ui
