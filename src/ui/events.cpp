#include "ui/events.h"

#include <algorithm>
#include <vector>

#include "ui/buttons.h"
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

// Puts the pointer on the middle of the next (or the previous) tab stop in
// reading order after the one it is on, wrapping; on the first (or the
// last) when it is on none.
void moveToTabStop(Device& d, Kit& kit, TabStops tabStops, bool forward) {
  struct Stop {
    int id;
    ButtonBox box;
  };
  std::vector<Stop> stops;
  for (int id : tabStops) {
    lookupButton(kit, id);
    stops.push_back({id, kit.buttonBox});
  }
  std::sort(stops.begin(), stops.end(),
            [](const Stop& a, const Stop& b) { return a.box.y != b.box.y ? a.box.y < b.box.y : a.box.x < b.box.x; });
  const int count = static_cast<int>(stops.size());
  int at = -1;
  for (int i = 0; i < count; ++i)
    if (findButtonAtPointer(kit, stops[i].id, stops[i].id) == stops[i].id) at = i;
  const int to = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
  const ButtonBox& b = stops[to].box;
  kit.pointerWantX = b.x + b.w / 2;
  kit.pointerWantY = b.y + b.h / 2;
  drawPointer(d, kit);
}

}  // namespace

void readMouseMotion(Device& d, const Kit& kit, int& dx, int& dy) {
  if (kit.mousePresent != 0) d.platform.readMouseMotion(dx, dy);
}

int readMouseButtons(Device& d, const Kit& kit) { return kit.mousePresent != 0 ? d.platform.readMouseButtons() : 0; }

void savePointerBackground(Device& d, Kit& kit) {
  const Rect under{kit.pointerX, kit.pointerY, kit.pointerX + pointerWidth - 1, kit.pointerY + pointerHeight - 1};
  display::captureImage(d.screen, under, kit.pointerBackground);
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
    case Kind::key:
    case Kind::paste: break;
  }
  return key;
}

namespace {

// One pass of the reader's loop: what this pass brought, as a key's bytes or
// the stand-ins for a click and the time running out; "" for nothing. The
// pointer follows the mouse, and is drawn again after a tick drew the meter.
std::string readerPass(Device& d, Kit& kit) {
  platform::waitPoint(d);
  std::string result;
  TypedKey typed = platform::pollTypedKey(d);
  if (typed.source != TypedKey::Source::paste) result = std::move(typed.bytes);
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
  return result;
}

// One byte: a click, Enter, the time up, Tab (to the next tab stop) or a key.
Event ordinaryKeyEvent(Device& d, Kit& kit, TabStops tabStops, const std::string& result) {
  const auto k = static_cast<uint8_t>(result.back());
  // A click counts only while the button is still down.
  if (k == clickMark && readMouseButtons(d, kit) == leftButtonDown) {
    kit.pointerTapped = d.platform.pressIsTouch();
    return {Event::Kind::mis, {}};
  }
  if (k == pckeys::enter) return {Event::Kind::enter, {}};
  if (k == timeUpMark) return {Event::Kind::vreme, {}};
  if (k == pckeys::tab && !tabStops.empty()) moveToTabStop(d, kit, tabStops, true);
  return {Event::Kind::key, result};
}

// 0 and a scan code: Shift+Tab (to the previous tab stop), an arrow moving
// the pointer, or a key the reader has no use for.
Event extendedKeyEvent(Device& d, Kit& kit, TabStops tabStops, const std::string& result) {
  const auto k = static_cast<uint8_t>(result.back());
  if (k == pckeys::scanBackTab) {
    if (!tabStops.empty()) moveToTabStop(d, kit, tabStops, false);
    return {Event::Kind::key, result};
  }
  switch (k) {
    case pckeys::scanLeft: kit.pointerWantX -= arrowStep; break;
    case pckeys::scanRight: kit.pointerWantX += arrowStep; break;
    case pckeys::scanUp: kit.pointerWantY -= arrowStep; break;
    case pckeys::scanDown: kit.pointerWantY += arrowStep; break;
    default: return {Event::Kind::jok, {}};
  }
  drawPointer(d, kit);
  return {Event::Kind::key, result};
}

}  // namespace

Event readEvent(Device& d, Kit& kit, TabStops tabStops) {
  std::string result;
  discardWaitingKeys(d);
  while (result.empty()) result = readerPass(d, kit);
  kit.pointerTapped = false;
  if (result.size() == 1) return ordinaryKeyEvent(d, kit, tabStops, result);
  if (result.size() == 2) return extendedKeyEvent(d, kit, tabStops, result);
  return {Event::Kind::key, result};
}

Event readEntryKey(Device& d, Kit& kit) {
  TypedKey typed;
  discardWaitingKeys(d);
  while (typed.bytes.empty()) {
    platform::waitPoint(d);
    typed = platform::pollTypedKey(d);
    if (readMouseButtons(d, kit) == leftButtonDown) typed = {pckeys::ordinary(pckeys::enter)};
  }
  if (typed.source == TypedKey::Source::paste) return {Event::Kind::paste, std::move(typed.bytes)};
  const std::string& result = typed.bytes;
  const auto k = static_cast<uint8_t>(result.back());
  const bool extended = result.size() == 2;
  if (k == pckeys::enter) return {Event::Kind::enter, {}};
  if (k == pckeys::backspace) return {Event::Kind::del, {}};
  if (k == pckeys::scanDelete && extended) return {Event::Kind::del, {}};
  if (k < pckeys::firstPrintable || k > pckeys::lastPrintable) return {Event::Kind::jok, {}};
  if (extended) return {Event::Kind::jok, {}};
  return {Event::Kind::key, result, typed.source == TypedKey::Source::latinLetter};
}

}  // namespace kvz::ui
