#include "ui/buttons.h"

#include <algorithm>
#include <vector>

#include "ui/events.h"
#include "ui/font.h"

namespace kvz::ui {
namespace {

constexpr int firstBoxId = 100, firstPanelId = 200;
// The inactive veil: dotted grey lines over the label, every other pixel,
// offset by one on alternate rows.
constexpr uint16_t veilOddStyle = 0x5555;
constexpr uint16_t veilEvenStyle = 0x2AAA;

void setBox(Kit& kit, int x, int y, int w, int h) { kit.buttonBox = {x, y, w, h}; }

void setButton(Kit& kit, int x, int y, const texts::ButtonLabel& label) {
  kit.buttonBox.x = x;
  kit.buttonBox.y = y;
  kit.buttonBox.w = label.boxWidth;
  kit.buttonLabel = std::string(label.bytes);
}

constexpr int buttonHeight = 22;
constexpr int menuY = 14;
constexpr int sideX = sideColumnX;

}  // namespace

void lookupButton(Kit& kit, int id) {
  using namespace button;
  const Layout& l = kit.layout;
  kit.buttonBox.h = buttonHeight;
  switch (id) {
    case menuQuiz: setButton(kit, 30, menuY, texts::menuQuizLabel); break;
    case menuList: setButton(kit, 117, menuY, texts::menuListLabel); break;
    case menuAbout: setButton(kit, 184, menuY, texts::menuAboutLabel); break;
    case menuEnd: setButton(kit, 295, menuY, texts::menuEndLabel); break;
    case answerA:
    case answerA + 1:
    case answerA + 2:
    case answerG:
      setButton(kit, l.panelLeft + 15, l.answerRowTop[id - answerA + 1], texts::answerLabels[id - answerA]);
      break;
    case next: setButton(kit, sideX, l.panelTop + 354, texts::nextLabel); break;
    case breakOff: setButton(kit, sideX, l.panelTop + 380, texts::breakOffLabel); break;
    case barefoot: setButton(kit, l.panelLeft + 45, l.panelTop + 350, texts::barefootLabel); break;
    case aboutExit: setButton(kit, 520, 337, texts::aboutExitLabel); break;
    case yes: setButton(kit, 325, 420, texts::yesLabel); break;
    case no: setButton(kit, 360, 420, texts::noLabel); break;
    case rankingExit: setButton(kit, 410, 420, texts::rankingExitLabel); break;
    case nameField: setButton(kit, 130, 420, texts::nameFieldLabel); break;
    case menuStrip: setBox(kit, l.panelLeft, l.panelTop - 38, 512, 34); break;
    case playPanel: setBox(kit, l.panelLeft, l.panelTop, 512, 402); break;
    case firstOpanak: setBox(kit, sideX, l.panelTop - 38, sideColumnWidth, 55); break;
    case secondOpanak: setBox(kit, sideX, l.panelTop + 20, sideColumnWidth, 55); break;
    case correctCounter: setBox(kit, sideX, l.panelTop + 80, sideColumnWidth, 68); break;
    case missCounter: setBox(kit, sideX, l.panelTop + 151, sideColumnWidth, 99); break;
    case timeCounter: setBox(kit, sideX, l.panelTop + 253, sideColumnWidth, 68); break;
    case aboutPanel: setBox(kit, 35, 60, 560, 311); break;
    case rankingPanel: setBox(kit, 117, 50, 285, 340); break;
    case offerPanel: setBox(kit, 117, 390, 285, 63); break;
    default: break;
  }
}

void drawButton(Device& d, Kit& kit, int id, int labelColour, int faceColour) {
  lookupButton(kit, id);
  Screen& s = d.screen;
  const auto [x, y, w, h] = kit.buttonBox;
  restorePointerBackground(d, kit);
  display::fillBox(s, x + 3, y + 3, x + w - 3, y + h - 3, faceColour);
  const int shadow = faceColour == colour::darkGrey ? colour::black : colour::darkGrey;
  if (id < firstPanelId) {
    display::drawBox(s, x, y, x + w, y + h, colour::black);
    display::drawBox(s, x + 1, y + 1, x + w - 1, y + h - 1, colour::white);
    display::drawBox(s, x + 2, y + 2, x + w - 2, y + h - 2, colour::white);
    display::drawLine(s, x + 2, y + h - 2, x + w - 2, y + h - 2, shadow);
    display::drawLine(s, x + 1, y + h - 1, x + w - 1, y + h - 1, shadow);
    display::drawLine(s, x + w - 1, y + 1, x + w - 1, y + h - 1, shadow);
    display::drawLine(s, x + w - 2, y + 2, x + w - 2, y + h - 2, shadow);
  } else {
    display::drawBox(s, x, y, x + w, y + h, shadow);
    display::fillBox(s, x + 3, y + 3, x + w - 3, y + h - 3, shadow);
    display::fillBox(s, x + 7, y + 7, x + w - 7, y + h - 7, faceColour);
  }
  if (id < firstBoxId) {
    drawText(s, kit, textOpaque, kit.buttonLabel, x + texts::buttonTextInset, y + texts::buttonTextDrop, labelColour,
             faceColour);
    if (labelColour == labelInactive) {
      for (int r = y + 2; r <= y + 18; r += 2) {
        display::drawLine(s, x + 5, r, x + w - 5, r, colour::lightGrey, veilOddStyle);
        display::drawLine(s, x + 5, r + 1, x + w - 5, r + 1, colour::lightGrey, veilEvenStyle);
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
  display::drawBox(s, x + 1, y + 1, x + w - 1, y + h - 1, colour::darkGrey);
  display::drawBox(s, x + 2, y + 2, x + w - 2, y + h - 2, colour::darkGrey);
  display::drawLine(s, x + 2, y + h - 2, x + w - 2, y + h - 2, colour::white);
  display::drawLine(s, x + 1, y + h - 1, x + w - 1, y + h - 1, colour::white);
  display::drawLine(s, x + w - 1, y + 1, x + w - 1, y + h - 1, colour::white);
  display::drawLine(s, x + w - 2, y + 2, x + w - 2, y + h - 2, colour::white);
  showPointer(d, kit);
  waitForRelease(d, kit);
}

void waitForRelease(Device& d, Kit& kit) {
  for (;;) {
    platform::waitPoint(d);
    if (readMouseButtons(d, kit) != leftButtonDown) return;
    if (kit.meterRedrawn == meterPointerPending) {
      kit.meterRedrawn = meterIdle;
      drawPointer(d, kit);
    }
  }
}

int buttonForKey(const Event& e, std::span<const ButtonKey> keys) {
  char pressed = 0;
  if (e.kind == Event::Kind::enter) pressed = enterKey;
  if (e.kind == Event::Kind::key && e.key.size() == 1) pressed = e.key[0];
  if (pressed == 0) return button::none;
  for (const ButtonKey& k : keys)
    if (k.key == pressed) return k.id;
  return button::none;
}

int waitForButton(Device& d, Kit& kit, int firstId, int lastId, std::span<const ButtonKey> keys) {
  std::vector<int> tabStops;
  for (int id = firstId; id <= lastId; ++id) tabStops.push_back(id);
  for (;;) {
    const Event e = readEvent(d, kit, tabStops);
    if (const int id = buttonForKey(e, keys); id != button::none) return id;
    if (!e.isAction()) continue;
    const int id = findButtonAtPointer(kit, firstId, lastId);
    if (id != button::none) return id;
  }
}

namespace {

bool strictlyInside(const ButtonBox& b, int x, int y) { return b.x < x && x < b.x + b.w && b.y < y && y < b.y + b.h; }

// The squared distance from (x, y) to b's edges; 0 on or inside them.
int squaredDistance(const ButtonBox& b, int x, int y) {
  const int dx = std::max({b.x - x, 0, x - (b.x + b.w)});
  const int dy = std::max({b.y - y, 0, y - (b.y + b.h)});
  return dx * dx + dy * dy;
}

}  // namespace

int hitTarget(const std::vector<HitTarget>& targets, int x, int y, bool tap, int noId) {
  for (const HitTarget& t : targets)
    if (strictlyInside(t.box, x, y)) return t.id;
  if (!tap) return noId;
  int nearest = noId, nearestDistance = tapReach * tapReach + 1;
  bool tie = false;
  for (const HitTarget& t : targets) {
    const int distance = squaredDistance(t.box, x, y);
    if (distance < nearestDistance) {
      nearest = t.id;
      nearestDistance = distance;
      tie = false;
    } else if (distance == nearestDistance) {
      tie = true;
    }
  }
  return tie ? noId : nearest;
}

int findButtonAtPointer(Kit& kit, int firstId, int lastId) {
  std::vector<HitTarget> targets;
  for (int id = firstId; id <= lastId; ++id) {
    lookupButton(kit, id);
    targets.push_back({id, kit.buttonBox});
  }
  const int found = hitTarget(targets, kit.pointerX, kit.pointerY, kit.pointerTapped, button::none);
  // The box of the button found stays looked up, as a search that stopped there leaves it.
  if (found != button::none) lookupButton(kit, found);
  return found;
}

}  // namespace kvz::ui
