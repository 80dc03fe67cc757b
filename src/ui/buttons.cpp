#include "ui/buttons.h"

#include "ui/events.h"
#include "ui/font.h"

namespace kvz::ui {
namespace {

constexpr uint16_t veilOddStyle = 0x5555;
constexpr uint16_t veilEvenStyle = 0x2AAA;

void setBox(Kit& kit, int x, int y, int w, int h) { kit.buttonBox = {x, y, w, h}; }

void setButton(Kit& kit, int x, int y, int w, const char* label) {
  kit.buttonBox.x = x;
  kit.buttonBox.y = y;
  kit.buttonBox.w = w;
  kit.buttonLabel = label;
}

}  // namespace

void lookupButton(Kit& kit, int id) {
  const Layout& l = kit.layout;
  kit.buttonBox.h = 22;
  switch (id) {
    case 1: setButton(kit, 30, 14, 77, "KVIZOTEK"); break;
    case 2: setButton(kit, 117, 14, 57, "LISTA"); break;
    case 3: setButton(kit, 184, 14, 101, "RE^, D\x84VE..."); break;
    case 4: setButton(kit, 295, 14, 49, "KRAJ"); break;
    case 11: setButton(kit, l.panelLeft + 15, l.answerRowTop[1], 22, "A"); break;
    case 12: setButton(kit, l.panelLeft + 15, l.answerRowTop[2], 22, "B"); break;
    case 13: setButton(kit, l.panelLeft + 15, l.answerRowTop[3], 22, "V"); break;
    case 14: setButton(kit, l.panelLeft + 15, l.answerRowTop[4], 22, "G"); break;
    case 15: setButton(kit, 527, l.panelTop + 354, 52, "DAQ\x91" "E"); break;
    case 16: setButton(kit, 527, l.panelTop + 380, 69, "PREKID\x84"); break;
    case 17: setButton(kit, l.panelLeft + 45, l.panelTop + 350, 164, "D\x84UGM\x8d" "E ZA BOSONOGE"); break;
    case 21: setButton(kit, 520, 337, 58, "IZLAZ"); break;
    case 31: setButton(kit, 325, 420, 30, "D\x84" "A"); break;
    case 32: setButton(kit, 360, 420, 30, "NE"); break;
    case 33: setButton(kit, 410, 420, 58, "IZLAZ"); break;
    case 34: setButton(kit, 130, 420, 185, "_"); break;
    case 101: setBox(kit, l.panelLeft, l.panelTop - 38, 512, 34); break;
    case 102: setBox(kit, l.panelLeft, l.panelTop, 512, 402); break;
    case 103: setBox(kit, 527, l.panelTop - 38, 100, 55); break;
    case 104: setBox(kit, 527, l.panelTop + 20, 100, 55); break;
    case 105: setBox(kit, 527, l.panelTop + 80, 100, 68); break;
    case 106: setBox(kit, 527, l.panelTop + 151, 100, 99); break;
    case 107: setBox(kit, 527, l.panelTop + 253, 100, 68); break;
    case 201: setBox(kit, 35, 60, 560, 311); break;
    case 301: setBox(kit, 117, 50, 285, 340); break;
    case 302: setBox(kit, 117, 390, 285, 63); break;
    default: break;
  }
}

void drawButton(Device& d, Kit& kit, int id, int labelColour, int faceColour) {
  lookupButton(kit, id);
  Screen& s = d.screen;
  const auto [x, y, w, h] = kit.buttonBox;
  restorePointerBackground(d, kit);
  display::fillBox(s, x + 3, y + 3, x + w - 3, y + h - 3, faceColour);
  const int shadow = faceColour == 8 ? 0 : 8;
  if (id < 200) {
    display::drawBox(s, x, y, x + w, y + h, 0);
    display::drawBox(s, x + 1, y + 1, x + w - 1, y + h - 1, 15);
    display::drawBox(s, x + 2, y + 2, x + w - 2, y + h - 2, 15);
    display::drawLine(s, x + 2, y + h - 2, x + w - 2, y + h - 2, shadow);
    display::drawLine(s, x + 1, y + h - 1, x + w - 1, y + h - 1, shadow);
    display::drawLine(s, x + w - 1, y + 1, x + w - 1, y + h - 1, shadow);
    display::drawLine(s, x + w - 2, y + 2, x + w - 2, y + h - 2, shadow);
  } else {
    display::drawBox(s, x, y, x + w, y + h, shadow);
    display::fillBox(s, x + 3, y + 3, x + w - 3, y + h - 3, shadow);
    display::fillBox(s, x + 7, y + 7, x + w - 7, y + h - 7, faceColour);
  }
  if (id < 100) {
    drawText(s, kit, textOpaque, kit.buttonLabel, x + 6, y + 5, labelColour, faceColour);
    if (labelColour == 1) {
      for (int r = y + 2; r <= y + 18; r += 2) {
        display::drawLine(s, x + 5, r, x + w - 5, r, 7, veilOddStyle);
        display::drawLine(s, x + 5, r + 1, x + w - 5, r + 1, 7, veilEvenStyle);
      }
    }
  }
  const int corner = display::getPixel(s, x - 1, y);
  display::setPixel(s, x, y, corner);
  display::setPixel(s, x + w, y, corner);
  display::setPixel(s, x, y + h, corner);
  display::setPixel(s, x + w, y + h, corner);
  showPointer(d, kit);
}

void showButtonPressed(Device& d, Kit& kit, int id) {
  lookupButton(kit, id);
  Screen& s = d.screen;
  const auto [x, y, w, h] = kit.buttonBox;
  restorePointerBackground(d, kit);
  if (display::captureImage(s, x + 3, y + 3, x + w - 4, y + h - 4, d.pictureBuffer))
    display::putImage(s, x + 4, y + 4, d.pictureBuffer);
  display::drawBox(s, x + 1, y + 1, x + w - 1, y + h - 1, 8);
  display::drawBox(s, x + 2, y + 2, x + w - 2, y + h - 2, 8);
  display::drawLine(s, x + 2, y + h - 2, x + w - 2, y + h - 2, 15);
  display::drawLine(s, x + 1, y + h - 1, x + w - 1, y + h - 1, 15);
  display::drawLine(s, x + w - 1, y + 1, x + w - 1, y + h - 1, 15);
  display::drawLine(s, x + w - 2, y + 2, x + w - 2, y + h - 2, 15);
  showPointer(d, kit);
  waitForRelease(d, kit);
}

void waitForRelease(Device& d, Kit& kit) {
  for (;;) {
    platform::waitPoint(d);
    if (readMouseButtons(d, kit) != 1) return;
    if (kit.meterRedrawn == 1) {
      kit.meterRedrawn = 0;
      drawPointer(d, kit);
    }
  }
}

int findButtonAtPointer(Kit& kit, int firstId, int lastId) {
  for (int id = firstId; id <= lastId; ++id) {
    lookupButton(kit, id);
    const ButtonBox& b = kit.buttonBox;
    if (b.x < kit.pointerX && kit.pointerX < b.x + b.w && b.y < kit.pointerY && kit.pointerY < b.y + b.h) return id;
  }
  return lastId + 1;
}

}  // namespace kvz::ui
