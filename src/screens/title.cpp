#include "screens/title.h"

#include "ui/buttons.h"
#include "ui/events.h"

namespace kvz::screens {
namespace {

constexpr int pointerStartX = 50, pointerStartY = 50;
constexpr int pictureX = 155, pictureY = 100;

}  // namespace

void showTitleScreen(Device& d, Kit& kit) {
  display::fillBox(d.screen, 0, 0, screenWidth - 1, screenHeight - 1, colour::lightGrey);
  display::drawBox(d.screen, 2, 2, 636, 476, colour::darkGrey);
  display::drawBox(d.screen, 3, 3, 635, 475, colour::darkGrey);
  kit.pointerWantX = pointerStartX;
  kit.pointerWantY = pointerStartY;
  ui::savePointerBackground(d, kit);
  ui::drawButton(d, kit, ui::button::menuStrip, ui::labelActive, colour::lightGrey);
  for (int id = ui::button::menuQuiz; id <= ui::button::menuEnd; ++id)
    ui::drawButton(d, kit, id, ui::labelActive, colour::lightGrey);
  display::putImage(d.screen, pictureX, pictureY, d.pictureBuffer);
}

}  // namespace kvz::screens
