#include <memory>
#include "platform/device.h"
#include "quiz/game.h"
#include "ranking/ranking.h"
#include "ranking/ranking_screen.h"
#include "screens/about.h"
#include "screens/closing.h"
#include "shell/program.h"
#include "ui/buttons.h"
#include "ui/events.h"

namespace kvz::shell {
namespace {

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
  ranking::showRankingScreen(p.device, p.kit, p.ranking, p.quiz.gameScore, p.rankingScreen);
  p.rankingScreen.rankingFromMenu = false;
  p.quiz.gameScore = 0;
  redrawMenu(p);
}

std::string rankingSaveError(Program& p) { return ranking::saveRanking(p.ranking, dataDirectory); }

// Back on the text screen, the one line a failed save of the list leaves.
void leaveToTextMode(Program& p, const std::string& saveError) {
  platform::setTextMode(p.device);
  if (!saveError.empty()) platform::printText(p.device, saveError + "\n");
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
  const std::string saveError = rankingSaveError(p);
  screens::showClosingScreen(d, p.kit);
  for (int i = 0; i < 16; ++i)
    display::setPaletteColour(d.screen, i, standardPalette[i].r, standardPalette[i].g, standardPalette[i].b);
  leaveToTextMode(p, saveError);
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
    leaveToTextMode(p, rankingSaveError(p));
  }
  return 0;
}

}  // namespace kvz::shell
