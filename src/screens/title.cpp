#include "screens/title.h"

#include "ui/buttons.h"
#include "ui/events.h"

namespace kvz::screens {
namespace {

constexpr int pointerStartX = 50, pointerStartY = 50;
constexpr int pictureX = 155, pictureY = 100;
// The dark frame, two pixels wide, near the screen's edges.
constexpr Rect frame{2, 2, screenWidth - 4, screenHeight - 4};

}  // namespace

void showTitleScreen(Device& d, Kit& kit) {
  display::fillBox(d.screen, wholeScreen, colour::lightGrey);
  display::drawBox(d.screen, frame, colour::darkGrey);
  display::drawBox(d.screen, frame.inset(1), colour::darkGrey);
  kit.pointerWantX = pointerStartX;
  kit.pointerWantY = pointerStartY;
  ui::savePointerBackground(d, kit);
  ui::drawButton(d, kit, ui::button::menuStrip, ui::labelActive, colour::lightGrey);
  for (int id = ui::button::menuQuiz; id <= ui::button::menuEnd; ++id)
    ui::drawButton(d, kit, id, ui::labelActive, colour::lightGrey);
  display::putImage(d.screen, pictureX, pictureY, d.pictureBuffer);
}

}  // namespace kvz::screens
