#include <memory>
#include "platform/device.h"
#include "quiz/game.h"
#include "ranking/ranking.h"
#include "ranking/ranking_screen.h"
#include "screens/about.h"
#include "screens/closing.h"
#include "screens/title.h"
#include "shell/program.h"
#include "ui/buttons.h"
#include "texts/screen_texts.h"
#include "texts/text_mode_texts.h"
#include "ui/events.h"
#include "ui/font.h"

namespace kvz::shell {
namespace {

using namespace ui::button;

constexpr int backgroundColour = colour::lightGrey;
constexpr int warningColour = colour::red;
constexpr int damagedListMessageX = 20, damagedListMessageY = 452;
// What a screen's change clears: from just left of the play panel to the
// screen's lower right, and the side column's top above the panel.
constexpr int playAreaLeftMargin = 5, playAreaRight = 634, playAreaBottom = 474;
constexpr int sideColumnTop = 5;
constexpr int listMessageLineHeight = 15;

void clearPlayArea(Program& p) {
  const Layout& l = p.kit.layout;
  display::fillBox(p.device.screen, l.panelLeft - playAreaLeftMargin, l.panelTop, playAreaRight, playAreaBottom,
                   backgroundColour);
}

void drawOthersInactive(Program& p, int chosen) {
  for (int id = menuQuiz; id <= menuEnd; ++id)
    if (id != chosen) ui::drawButton(p.device, p.kit, id, ui::labelInactive, backgroundColour);
}

void rankingBranch(Program& p) {
  clearPlayArea(p);
  ranking::showRankingScreen(p.device, p.kit, p.ranking, p.quiz.gameScore, p.rankingScreen, p.device.rankingDirectory);
  p.rankingScreen.rankingFromMenu = false;
  p.quiz.gameScore = 0;
  redrawMenu(p);
}

// The last save decides the exit status: a save that failed earlier and
// succeeds now has lost nothing. A name half typed when the window closes
// is the player's: it goes in as Enter would have put it.
// While the program still runs, a lock held by another program is waited
// for at the wait points; once the window is closed, briefly without them.
std::string saveAtTheEnd(Program& p, const platform::LockWait& waitForLock = {}) {
  ranking::keepNameBeingTyped(p.ranking, p.quiz.gameScore, p.rankingScreen);
  const std::string error = ranking::saveRanking(p.ranking, p.device.rankingDirectory, waitForLock);
  p.shell.exitStatus = error.empty() ? 0 : listNotWrittenStatus;
  return error;
}

// On the text screen: a line for a damaged list kept aside and one for a
// failed save of the list.
void reportListTrouble(Program& p, const std::string& saveError) {
  if (!p.ranking.damagedListKeptAs.empty())
    platform::printText(p.device, texts::damagedListKeptLine(rankingFileName, p.ranking.damagedListKeptAs) + "\n");
  if (!saveError.empty()) platform::printText(p.device, saveError + "\n");
}

void leaveToTextMode(Program& p, const std::string& saveError) {
  platform::setTextMode(p.device);
  reportListTrouble(p, saveError);
}

// On the title screen, when the list found at start could not be used.
void tellOfDamagedList(Program& p) {
  const bool kept = !p.ranking.damagedListKeptAs.empty();
  if (!kept && !p.ranking.listUnusable) return;
  ui::restorePointerBackground(p.device, p.kit);
  auto line = [&](std::string_view text, int y) {
    ui::drawText(p.device.screen, p.kit, ui::textOpaque, text, damagedListMessageX, y, warningColour, backgroundColour);
  };
  if (kept) {
    line(texts::damagedListKept, damagedListMessageY);
  } else {
    line(texts::listUnreadable.bytes, damagedListMessageY - listMessageLineHeight);
    line(texts::resultsNotSaved.bytes, damagedListMessageY);
  }
  ui::savePointerBackground(p.device, p.kit);
  ui::drawPointer(p.device, p.kit);
}

}  // namespace

void showTitleAndRunMenu(Program& p) {
  Device& d = p.device;
  Kit& kit = p.kit;
  screens::showTitleScreen(d, kit);
  tellOfDamagedList(p);
  static constexpr int menuButtons[] = {menuQuiz, menuList, menuAbout, menuEnd};
  // 1 to 4 press the menu's buttons in their order.
  static constexpr ui::ButtonKey menuKeys[] = {{'1', menuQuiz}, {'2', menuList}, {'3', menuAbout}, {'4', menuEnd}};
  while (!p.shell.quitRequested) {
    const ui::Event e = ui::readEvent(d, kit, menuButtons);
    if (const int id = ui::buttonForKey(e, menuKeys); id != ui::button::none)
      handleMenuChoice(p, id);
    else if (e.isAction())
      handleMenuChoice(p);
  }
  shutdown(p);
}

void handleMenuChoice(Program& p) { handleMenuChoice(p, ui::findButtonAtPointer(p.kit, menuQuiz, menuEnd)); }

void handleMenuChoice(Program& p, int id) {
  if (id == ui::button::none) return;
  ui::showButtonPressed(p.device, p.kit, id);
  drawOthersInactive(p, id);
  if (id == menuEnd) {
    p.shell.quitRequested = true;
    return;
  }
  if (id == menuList) p.rankingScreen.rankingFromMenu = true;
  if (id == menuQuiz) {
    quiz::playGame(p.device, p.kit, p.quiz);
    p.shell.gameJustEnded = true;
    redrawMenu(p);
  } else if (id == menuList) {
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
  display::fillBox(d.screen, ui::sideColumnX, sideColumnTop, ui::sideColumnX + ui::sideColumnWidth,
                   p.kit.layout.panelTop, backgroundColour);
  ui::savePointerBackground(d, p.kit);
  for (int id = menuQuiz; id <= menuEnd; ++id) ui::drawButton(d, p.kit, id, ui::labelActive, backgroundColour);
  if (!p.shell.gameJustEnded) return;
  p.shell.offerRankingAfterGame = ranking::rankingQualifies(p.ranking, p.quiz.gameScore);
  if (!p.shell.offerRankingAfterGame) return;
  ui::showButtonPressed(d, p.kit, menuList);
  drawOthersInactive(p, menuList);
  p.shell.gameJustEnded = false;
  rankingBranch(p);
}

void shutdown(Program& p) {
  Device& d = p.device;
  platform::disableSecondTick(d);
  const std::string saveError = saveAtTheEnd(p, platform::lockWaitAtWaitPoints(d));
  screens::showClosingScreen(d, p.kit, !saveError.empty());
  for (int i = 0; i < colourCount; ++i)
    display::setPaletteColour(d.screen, i, standardPalette[i].r, standardPalette[i].g, standardPalette[i].b);
  leaveToTextMode(p, saveError);
}

int endWithoutDisplay(Program& p) {
  reportListTrouble(p, saveAtTheEnd(p));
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
    return closeWindow(p);
  }
  return p.shell.exitStatus;
}

int closeWindow(Program& p) {
  // Closing the window ends the program from any screen, keeping the list.
  platform::disableSecondTick(p.device);
  leaveToTextMode(p, saveAtTheEnd(p));
  return p.shell.exitStatus;
}

}  // namespace kvz::shell
