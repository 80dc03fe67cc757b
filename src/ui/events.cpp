#include "ui/events.h"

#include <algorithm>

#include "ui/font.h"

namespace kvz::ui {
namespace {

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
  display::captureImage(d.screen, kit.pointerX, kit.pointerY, kit.pointerX + 11, kit.pointerY + 14,
                        kit.pointerBackground);
}

void restorePointerBackground(Device& d, Kit& kit) {
  display::putImage(d.screen, kit.pointerX, kit.pointerY, kit.pointerBackground);
}

void drawPointer(Device& d, Kit& kit) {
  if (kit.pointerFrozen) return;
  kit.pointerWantX = std::clamp(kit.pointerWantX, 0, 627);
  kit.pointerWantY = std::clamp(kit.pointerWantY, 0, 441);
  restorePointerBackground(d, kit);
  kit.pointerX = kit.pointerWantX;
  kit.pointerY = kit.pointerWantY;
  d.platform.pointerPlaced(kit.pointerX, kit.pointerY);
  savePointerBackground(d, kit);
  drawText(d.screen, kit, textTransparent, "\x9c\x9d", kit.pointerX, kit.pointerY, 0, 0);
  drawText(d.screen, kit, textTransparent, "\x9e\x9f", kit.pointerX, kit.pointerY, 15, 0);
}

std::string readEvent(Device& d, Kit& kit) {
  std::string result;
  discardWaitingKeys(d);
  while (result.empty()) {
    platform::waitPoint(d);
    result = platform::pollKey(d);
    if (kit.meterRedrawn == 1) {
      kit.meterRedrawn = 0;
      drawPointer(d, kit);
    }
    int dx = 0, dy = 0;
    readMouseMotion(d, kit, dx, dy);
    kit.pointerWantX = kit.pointerX + dx;
    kit.pointerWantY = kit.pointerY + dy;
    if (kit.pointerWantX != kit.pointerX || kit.pointerWantY != kit.pointerY) drawPointer(d, kit);
    if (readMouseButtons(d, kit) == 1) result = "\x7f";
    if (kit.meterTicks == 40) {
      platform::disableSecondTick(d);
      result = "\xff";
    }
  }
  const auto k = static_cast<uint8_t>(result.back());
  if (result.size() == 1) {
    if (k == 127) {
      if (readMouseButtons(d, kit) == 1) result = tokenMis;
    } else if (k == 13) {
      result = tokenEnter;
    } else if (k == 255) {
      result = tokenVreme;
    }
  } else if (result.size() == 2) {
    switch (k) {
      case 75: kit.pointerWantX -= 10; drawPointer(d, kit); break;
      case 77: kit.pointerWantX += 10; drawPointer(d, kit); break;
      case 72: kit.pointerWantY -= 10; drawPointer(d, kit); break;
      case 80: kit.pointerWantY += 10; drawPointer(d, kit); break;
      default: result = tokenJok;
    }
  }
  return result;
}

std::string readEntryKey(Device& d, Kit& kit) {
  std::string result;
  discardWaitingKeys(d);
  while (result.empty()) {
    platform::waitPoint(d);
    result = platform::pollKey(d);
    if (readMouseButtons(d, kit) == 1) result = "\r";
  }
  const auto k = static_cast<uint8_t>(result.back());
  const bool extended = result.size() == 2;
  if (k == 13) return tokenEnter;
  if (k == 8) return tokenDel;
  if (k == 83 && extended) return tokenDel;
  if (k < 32 || k > 126) return tokenJok;
  if (extended) return tokenJok;
  return result;
}

}  // namespace kvz::ui
