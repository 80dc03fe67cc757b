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

void setButton(Kit& kit, int x, int y, const texts::ButtonLabel& label) {
  kit.buttonBox.x = x;
  kit.buttonBox.y = y;
  kit.buttonBox.w = label.boxWidth;
  kit.buttonLabel = std::string(label.bytes);
}

constexpr int buttonHeight = 22;
// The menu's buttons side by side along the top, this far apart.
constexpr int menuY = 14, menuQuizX = 30, menuGap = 10;
constexpr int menuListX = menuQuizX + texts::menuQuizLabel.boxWidth + menuGap;
constexpr int menuAboutX = menuListX + texts::menuListLabel.boxWidth + menuGap;
constexpr int menuEndX = menuAboutX + texts::menuAboutLabel.boxWidth + menuGap;
// The play panel, the strip of the menu over it and the column beside it;
// heights and tops from the panel's top, the strip's and the first opanak's
// this far above it.
constexpr int sideX = sideColumnX;
constexpr int panelWidth = 512, panelHeight = 402;
constexpr int stripRise = 38, stripHeight = 34;
constexpr int opanakHeight = 55, secondOpanakTop = 20;
constexpr int correctCounterTop = 80, missCounterTop = 151, timeCounterTop = 253;
constexpr int counterHeight = 68, missCounterHeight = 99;
constexpr int nextTop = 354, breakOffTop = 380;
// The answer buttons stand at the rows' tops, this far in from the panel's
// left; the barefoot button on the white stripe.
constexpr int answerButtonIndent = 15;
constexpr int barefootIndent = 45, barefootTop = 350;
constexpr Point aboutExitAt{520, 337};
constexpr int yesX = 325, noX = 360, rankingExitX = 410;

void setBox(Kit& kit, const ButtonBox& box) { kit.buttonBox = box; }

}  // namespace

void lookupButton(Kit& kit, int id) {
  using namespace button;
  const Layout& l = kit.layout;
  kit.buttonBox.h = buttonHeight;
  switch (id) {
    case menuQuiz: setButton(kit, menuQuizX, menuY, texts::menuQuizLabel); break;
    case menuList: setButton(kit, menuListX, menuY, texts::menuListLabel); break;
    case menuAbout: setButton(kit, menuAboutX, menuY, texts::menuAboutLabel); break;
    case menuEnd: setButton(kit, menuEndX, menuY, texts::menuEndLabel); break;
    case answerA:
    case answerA + 1:
    case answerA + 2:
    case answerG:
      setButton(kit, l.panelLeft + answerButtonIndent, l.answerRowTop[id - answerA + 1],
                texts::answerLabels[id - answerA]);
      break;
    case next: setButton(kit, sideX, l.panelTop + nextTop, texts::nextLabel); break;
    case breakOff: setButton(kit, sideX, l.panelTop + breakOffTop, texts::breakOffLabel); break;
    case barefoot: setButton(kit, l.panelLeft + barefootIndent, l.panelTop + barefootTop, texts::barefootLabel); break;
    case aboutExit: setButton(kit, aboutExitAt.x, aboutExitAt.y, texts::aboutExitLabel); break;
    case yes: setButton(kit, yesX, rankingButtonsY, texts::yesLabel); break;
    case no: setButton(kit, noX, rankingButtonsY, texts::noLabel); break;
    case rankingExit: setButton(kit, rankingExitX, rankingButtonsY, texts::rankingExitLabel); break;
    case nameField: setButton(kit, nameFieldX, rankingButtonsY, texts::nameFieldLabel); break;
    case menuStrip: setBox(kit, {l.panelLeft, l.panelTop - stripRise, panelWidth, stripHeight}); break;
    case playPanel: setBox(kit, {l.panelLeft, l.panelTop, panelWidth, panelHeight}); break;
    case firstOpanak: setBox(kit, {sideX, l.panelTop - stripRise, sideColumnWidth, opanakHeight}); break;
    case secondOpanak: setBox(kit, {sideX, l.panelTop + secondOpanakTop, sideColumnWidth, opanakHeight}); break;
    case correctCounter: setBox(kit, {sideX, l.panelTop + correctCounterTop, sideColumnWidth, counterHeight}); break;
    case missCounter: setBox(kit, {sideX, l.panelTop + missCounterTop, sideColumnWidth, missCounterHeight}); break;
    case timeCounter: setBox(kit, {sideX, l.panelTop + timeCounterTop, sideColumnWidth, counterHeight}); break;
    case aboutPanel: setBox(kit, aboutPanelBox); break;
    case rankingPanel: setBox(kit, rankingPanelBox); break;
    case offerPanel: setBox(kit, offerPanelBox); break;
    default: break;
  }
}

namespace {

// A raised box's face lies this far inside its box, within the black edge
// and two white rings; a panel's shadow ring ends here too, its face lies
// further in (panelFaceInset).
constexpr int faceInset = 3;
// The inactive veil's dotted lines: from this far inside the box's sides,
// over every other row of the label's band.
constexpr int veilInset = 5, veilFirstRow = 2, veilLastRow = 18;
// A pushed button's face moves this far right and down.
constexpr int pushShift = 1;

// The bottom and right edges of the two rings inside a box's edge: the shadow
// of a raised box, the light of a pushed one.
void drawRingEdges(Screen& s, const Rect& box, int colour) {
  const Rect outer = box.inset(1), inner = box.inset(2);
  display::drawLine(s, inner.x1, inner.y2, inner.x2, inner.y2, colour);
  display::drawLine(s, outer.x1, outer.y2, outer.x2, outer.y2, colour);
  display::drawLine(s, outer.x2, outer.y1, outer.x2, outer.y2, colour);
  display::drawLine(s, inner.x2, inner.y1, inner.x2, inner.y2, colour);
}

void drawVeil(Screen& s, const Rect& box) {
  const int left = box.x1 + veilInset, right = box.x2 - veilInset;
  for (int r = box.y1 + veilFirstRow; r <= box.y1 + veilLastRow; r += 2) {
    display::drawLine(s, left, r, right, r, colour::lightGrey, veilOddStyle);
    display::drawLine(s, left, r + 1, right, r + 1, colour::lightGrey, veilEvenStyle);
  }
}

}  // namespace

void drawButton(Device& d, Kit& kit, int id, int labelColour, int faceColour) {
  lookupButton(kit, id);
  Screen& s = d.screen;
  const Rect box = kit.buttonBox.rect();
  restorePointerBackground(d, kit);
  const int shadow = faceColour == colour::darkGrey ? colour::black : colour::darkGrey;
  if (id < firstPanelId) {
    display::fillBox(s, box.inset(faceInset), faceColour);
    display::drawBox(s, box, colour::black);
    display::drawBox(s, box.inset(1), colour::white);
    display::drawBox(s, box.inset(2), colour::white);
    drawRingEdges(s, box, shadow);
  } else {
    // Face, then shadow, then face again: only the last colour of a pixel
    // shows, so a panel large enough to have a face inside its shadow is
    // filled once, its shadow as the band around the face.
    display::drawBox(s, box, shadow);
    const Rect ring = box.inset(faceInset), face = box.inset(panelFaceInset);
    if (!face.empty()) {
      display::fillBox(s, ring.x1, ring.y1, ring.x2, face.y1 - 1, shadow);
      display::fillBox(s, ring.x1, face.y2 + 1, ring.x2, ring.y2, shadow);
      display::fillBox(s, ring.x1, face.y1, face.x1 - 1, face.y2, shadow);
      display::fillBox(s, face.x2 + 1, face.y1, ring.x2, face.y2, shadow);
    } else {
      display::fillBox(s, ring, shadow);
    }
    display::fillBox(s, face, faceColour);
  }
  if (id < firstBoxId) {
    drawText(s, kit, textOpaque, kit.buttonLabel, box.x1 + texts::buttonTextInset, box.y1 + texts::buttonTextDrop,
             labelColour, faceColour);
    if (labelColour == labelInactive) drawVeil(s, box);
  }
  // The corners take the colour beside the box, rounding it off.
  const int corner = display::getPixel(s, box.x1 - 1, box.y1);
  for (const Point p : {Point{box.x1, box.y1}, {box.x2, box.y1}, {box.x1, box.y2}, {box.x2, box.y2}})
    display::setPixel(s, p.x, p.y, corner);
  showPointer(d, kit);
}

void showButtonPressed(Device& d, Kit& kit, int id) {
  lookupButton(kit, id);
  Screen& s = d.screen;
  const Rect box = kit.buttonBox.rect();
  restorePointerBackground(d, kit);
  // The face moves right and down, its last column and row pushed off.
  const Rect face = box.inset(faceInset);
  if (display::captureImage(s, {face.x1, face.y1, face.x2 - pushShift, face.y2 - pushShift}, d.pictureBuffer))
    display::putImage(s, face.x1 + pushShift, face.y1 + pushShift, d.pictureBuffer);
  display::drawBox(s, box.inset(1), colour::darkGrey);
  display::drawBox(s, box.inset(2), colour::darkGrey);
  drawRingEdges(s, box, colour::white);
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

// The squared distance from p to r's edges; 0 on or inside them.
int squaredDistance(const Rect& r, Point p) {
  const int dx = std::max({r.x1 - p.x, 0, p.x - r.x2});
  const int dy = std::max({r.y1 - p.y, 0, p.y - r.y2});
  return dx * dx + dy * dy;
}

}  // namespace

int hitTarget(const std::vector<HitTarget>& targets, Point p, bool tap, int noId) {
  for (const HitTarget& t : targets)
    if (t.box.strictlyContains(p)) return t.id;
  if (!tap) return noId;
  int nearest = noId, nearestDistance = tapReach * tapReach + 1;
  bool tie = false;
  for (const HitTarget& t : targets) {
    const int distance = squaredDistance(t.box, p);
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
    targets.push_back({id, kit.buttonBox.rect()});
  }
  const int found = hitTarget(targets, pointerAt(kit), kit.pointerTapped, button::none);
  // The box of the button found stays looked up, as a search that stopped there leaves it.
  if (found != button::none) lookupButton(kit, found);
  return found;
}

}  // namespace kvz::ui
