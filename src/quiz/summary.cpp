#include "quiz/summary.h"

#include "ui/buttons.h"
#include "ui/events.h"
#include "ui/font.h"
#include "ui/paragraph.h"

namespace kvz::quiz {
namespace {

int roundHalfToEven(int numerator, int denominator) {
  int q = numerator / denominator, rem = numerator % denominator;
  if (rem < 0) rem += denominator, --q;
  if (2 * rem > denominator || (2 * rem == denominator && q % 2 != 0)) ++q;
  return q;
}

}  // namespace

Score computeScore(int correct, int missCount, int opanciLeft, int timeUsed) {
  Score s;
  s.decided = missCount + correct;
  s.unspent = 40 * s.decided - timeUsed;
  s.correctPoints = 5 * correct;
  s.opanciPoints = 5 * opanciLeft;
  s.timePoints = correct == 0 || s.decided == 0 ? 0 : roundHalfToEven(s.unspent, s.decided);
  s.total = s.correctPoints + s.opanciPoints + s.timePoints;
  return s;
}

void showSummary(Device& d, Kit& kit, Quiz& quiz, const GameState& game) {
  const Layout& l = kit.layout;
  const Score s = computeScore(quiz.gameScore, game.missCount, game.opanciLeft, game.timeUsed);
  kit.textLineY = l.answerRowTop[1] + 172;
  ui::printParagraph(d, kit, l.panelLeft + 45, "Ispitivaw\267e zavr{\273eno.", 59, 4, 15);
  ui::drawButton(d, kit, 15, 1, 7);
  ui::drawButton(d, kit, 16, 1, 7);
  ui::drawButton(d, kit, 17, 0, 7);
  ui::hidePointer(d, kit);
  Screen& sc = d.screen;
  auto text = [&](std::string_view t, int x, int y, int fg, int bg) {
    ui::drawText(sc, kit, ui::textOpaque, t, x, y, fg, bg);
  };
  text(std::string(19, ' '), l.panelLeft + 51, l.panelTop + 355, 0, 7);
  text("GOTOVO JE, GOTOVO!", l.panelLeft + 51, l.panelTop + 355, 0, 7);
  const int left = l.panelLeft + 20, top = l.panelTop;
  text("Broj ta~nih odgovora:", left, top + 70, 14, 4);
  text("Broj opanaka:", left, top + 90, 14, 4);
  text("Neutro{\273eno vrem\255e:", left, top + 110, 14, 4);
  text(ui::twoCharacterForm(quiz.gameScore), l.panelLeft + 200, top + 70, 14, 4);
  text(ui::twoCharacterForm(game.opanciLeft), l.panelLeft + 200, top + 90, 14, 4);
  text(ui::threeCharacterForm(s.unspent), l.panelLeft + 192, top + 110, 14, 4);
  for (int row : {70, 90, 110}) text("Broj bodova:", l.panelLeft + 270, top + row, 14, 4);
  text(ui::threeCharacterForm(s.correctPoints), l.panelLeft + 370, top + 70, 14, 4);
  text(ui::threeCharacterForm(s.opanciPoints), l.panelLeft + 370, top + 90, 14, 4);
  text(ui::threeCharacterForm(s.timePoints), l.panelLeft + 370, top + 110, 14, 4);
  text(ui::threeCharacterForm(s.total), l.panelLeft + 370, top + 140, 15, 1);
  text("SVEGA:", l.panelLeft + 310, top + 140, 15, 1);
  quiz.gameScore = s.total;
  ui::showPointer(d, kit);
}

}  // namespace kvz::quiz
