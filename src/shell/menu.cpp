#include <memory>
#include "platform/device.h"
#include "quiz/game.h"
#include "ranking/ranking.h"
#include "ranking/ranking_screen.h"
#include "screens/about.h"
#include "screens/closing.h"
#include "shell/program.h"
#include "ui/buttons.h"
#include "ui/encoding.h"
#include "ui/events.h"
#include "ui/font.h"

namespace kvz::shell {
namespace {

constexpr int backgroundColour = 7;
constexpr int warningColour = 4;
constexpr int damagedListMessageX = 20, damagedListMessageY = 452;

void clearPlayArea(Program& p) {
  const Layout& l = p.kit.layout;
  display::fillBox(p.device.screen, l.panelLeft - 5, l.panelTop, 634, 474, 7);
}

void drawOthersInactive(Program& p, int chosen) {
  for (int id = 1; id <= 4; ++id)
    if (id != chosen) ui::drawButton(p.device, p.kit, id, 1, 7);
}

void rankingBranch(Program& p) {
  clearPlayArea(p);
  ranking::showRankingScreen(p.device, p.kit, p.ranking, p.quiz.gameScore, p.rankingScreen, dataDirectory);
  p.rankingScreen.rankingFromMenu = false;
  p.quiz.gameScore = 0;
  redrawMenu(p);
}

std::string saveAtTheEnd(Program& p) {
  const std::string error = ranking::saveRanking(p.ranking, dataDirectory);
  if (!error.empty()) p.shell.exitStatus = listNotWrittenStatus;
  return error;
}

// Back on the text screen, with a line for a damaged list kept aside and
// one for a failed save of the list.
void leaveToTextMode(Program& p, const std::string& saveError) {
  platform::setTextMode(p.device);
  if (!p.ranking.damagedListKeptAs.empty())
    platform::printText(p.device, std::string("Fajl ") + rankingFileName + " nije mogao da se procita; sacuvan je kao " +
                                      p.ranking.damagedListKeptAs + "\n");
  if (!saveError.empty()) platform::printText(p.device, saveError + "\n");
}

// On the title screen, when the list found at start could not be used.
void tellOfDamagedList(Program& p) {
  if (p.ranking.damagedListKeptAs.empty()) return;
  const std::string message = encoding::fromUtf8("Оштећена листа је сачувана под другим именом.").bytes;
  ui::restorePointerBackground(p.device, p.kit);
  ui::drawText(p.device.screen, p.kit, ui::textOpaque, message, damagedListMessageX, damagedListMessageY,
               warningColour, backgroundColour);
  ui::savePointerBackground(p.device, p.kit);
  ui::drawPointer(p.device, p.kit);
}

}  // namespace

void showTitleAndRunMenu(Program& p) {
  Device& d = p.device;
  Kit& kit = p.kit;
  display::fillBox(d.screen, 0, 0, 639, 479, 7);
  display::drawBox(d.screen, 2, 2, 636, 476, 8);
  display::drawBox(d.screen, 3, 3, 635, 475, 8);
  kit.pointerWantX = 50;
  kit.pointerWantY = 50;
  ui::savePointerBackground(d, kit);
  ui::drawButton(d, kit, 101, 0, 7);
  for (int id = 1; id <= 4; ++id) ui::drawButton(d, kit, id, 0, 7);
  display::putImage(d.screen, 155, 100, d.pictureBuffer);
  tellOfDamagedList(p);
  while (!p.shell.quitRequested) {
    const std::string token = ui::readEvent(d, kit);
    if (token == ui::tokenMis || token == ui::tokenEnter) handleMenuChoice(p);
  }
  shutdown(p);
}

void handleMenuChoice(Program& p) {
  const int id = ui::findButtonAtPointer(p.kit, 1, 4);
  if (id > 4) return;
  ui::showButtonPressed(p.device, p.kit, id);
  drawOthersInactive(p, id);
  if (id == 4) {
    p.shell.quitRequested = true;
    return;
  }
  if (id == 2) p.rankingScreen.rankingFromMenu = true;
  if (id == 1) {
    quiz::playGame(p.device, p.kit, p.quiz);
    p.shell.gameJustEnded = true;
    redrawMenu(p);
  } else if (id == 2) {
    rankingBranch(p);
  } else {
    clearPlayArea(p);
    screens::showAboutScreen(p.device, p.kit);
    redrawMenu(p);
  }
}

void redrawMenu(Program& p) {
  Device& d = p.device;
  ui::restorePointerBackground(d, p.kit);
  clearPlayArea(p);
  display::fillBox(d.screen, 527, 5, 627, p.kit.layout.panelTop, 7);
  ui::savePointerBackground(d, p.kit);
  for (int id = 1; id <= 4; ++id) ui::drawButton(d, p.kit, id, 0, 7);
  if (!p.shell.gameJustEnded) return;
  p.shell.offerRankingAfterGame = ranking::rankingQualifies(p.ranking, p.quiz.gameScore);
  if (!p.shell.offerRankingAfterGame) return;
  ui::showButtonPressed(d, p.kit, 2);
  drawOthersInactive(p, 2);
  p.shell.gameJustEnded = false;
  rankingBranch(p);
}

void shutdown(Program& p) {
  Device& d = p.device;
  platform::disableSecondTick(d);
  const std::string saveError = saveAtTheEnd(p);
  screens::showClosingScreen(d, p.kit, !saveError.empty());
  for (int i = 0; i < 16; ++i)
    display::setPaletteColour(d.screen, i, standardPalette[i].r, standardPalette[i].g, standardPalette[i].b);
  leaveToTextMode(p, saveError);
}

int endWithoutDisplay(Program& p) {
  const std::string error = saveAtTheEnd(p);
  if (!error.empty()) platform::printText(p.device, error + "\n");
  return p.shell.exitStatus;
}

int runProgram(Platform& platform) {
  auto program = std::make_unique<Program>(platform);
  return runProgram(*program);
}

int runProgram(Program& p) {
  if (!startUp(p)) return 1;
  try {
    showTitleAndRunMenu(p);
  } catch (const WindowClosed&) {
    // Closing the window ends the program from any screen, keeping the list.
    platform::disableSecondTick(p.device);
    leaveToTextMode(p, saveAtTheEnd(p));
  }
  return p.shell.exitStatus;
}

}  // namespace kvz::shell
