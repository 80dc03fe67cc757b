#include "quiz/summary.h"

#include "quiz/panel_layout.h"
#include "ui/buttons.h"
#include "texts/screen_texts.h"
#include "ui/events.h"
#include "ui/font.h"
#include "ui/paragraph.h"

namespace kvz::quiz {
namespace {

constexpr int pointsPerAnswer = 5, pointsPerOpanak = 5;
using namespace panel::summary;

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
  s.unspent = meterSeconds * s.decided - timeUsed;
  s.correctPoints = pointsPerAnswer * correct;
  s.opanciPoints = pointsPerOpanak * opanciLeft;
  s.timePoints = correct == 0 || s.decided == 0 ? 0 : roundHalfToEven(s.unspent, s.decided);
  s.total = s.correctPoints + s.opanciPoints + s.timePoints;
  return s;
}

void showSummary(Device& d, Kit& kit, Quiz& quiz, const GameState& game) {
  const Layout& l = kit.layout;
  const Score s = computeScore(quiz.gameScore, game.missCount, game.opanciLeft, game.timeUsed);
  kit.textLineY = l.answerRowTop[1] + panel::lossDrop;
  ui::printParagraph(d, kit, l.panelLeft + panel::answerIndent, texts::gameOver, panel::lossLineChars, colour::red,
                     colour::white);
  ui::drawButton(d, kit, ui::button::next, ui::labelInactive, colour::lightGrey);
  ui::drawButton(d, kit, ui::button::breakOff, ui::labelInactive, colour::lightGrey);
  ui::drawButton(d, kit, ui::button::barefoot, ui::labelActive, colour::lightGrey);
  ui::hidePointer(d, kit);
  Screen& sc = d.screen;
  auto text = [&](std::string_view t, int x, int y, int fg, int bg) {
    ui::drawText(sc, kit, ui::textOpaque, t, x, y, fg, bg);
  };
  // Over the barefoot button's label, where it was drawn.
  ui::lookupButton(kit, ui::button::barefoot);
  const int labelX = kit.buttonBox.x + texts::buttonTextInset, labelY = kit.buttonBox.y + texts::buttonTextDrop;
  text(std::string(texts::barefootWipeBlanks, ' '), labelX, labelY, colour::black, colour::lightGrey);
  text(texts::finished.bytes, labelX, labelY, colour::black, colour::lightGrey);
  const int top = l.panelTop;
  auto label = [&](const texts::PlacedText& t, int row) { text(t.bytes, t.x, top + row, colour::yellow, colour::red); };
  label(texts::correctCount, correctRow);
  label(texts::opanciCount, opanciRow);
  label(texts::unspentTime, unspentRow);
  auto number = [&](const std::string& n, int column, int row) {
    text(n, l.panelLeft + column, top + row, colour::yellow, colour::red);
  };
  number(ui::twoCharacterForm(quiz.gameScore), countColumn, correctRow);
  number(ui::twoCharacterForm(game.opanciLeft), countColumn, opanciRow);
  number(ui::threeCharacterForm(s.unspent), unspentColumn, unspentRow);
  for (int row : {correctRow, opanciRow, unspentRow}) label(texts::points, row);
  number(ui::threeCharacterForm(s.correctPoints), pointsColumn, correctRow);
  number(ui::threeCharacterForm(s.opanciPoints), pointsColumn, opanciRow);
  number(ui::threeCharacterForm(s.timePoints), pointsColumn, unspentRow);
  text(ui::threeCharacterForm(s.total), l.panelLeft + pointsColumn, top + totalRow, colour::white, colour::blue);
  text(texts::total.bytes, texts::total.x, top + totalRow, colour::white, colour::blue);
  quiz.gameScore = s.total;
  ui::showPointer(d, kit);
}

}  // namespace kvz::quiz
