#include "quiz/summary.h"

#include "ui/buttons.h"
#include "texts/screen_texts.h"
#include "ui/events.h"
#include "ui/font.h"
#include "ui/paragraph.h"

namespace kvz::quiz {
namespace {

constexpr int pointsPerAnswer = 5, pointsPerOpanak = 5;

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
  kit.textLineY = l.answerRowTop[1] + 172;
  ui::printParagraph(d, kit, l.panelLeft + 45, texts::gameOver, 59, colour::red, colour::white);
  ui::drawButton(d, kit, ui::button::next, ui::labelInactive, colour::lightGrey);
  ui::drawButton(d, kit, ui::button::breakOff, ui::labelInactive, colour::lightGrey);
  ui::drawButton(d, kit, ui::button::barefoot, ui::labelActive, colour::lightGrey);
  ui::hidePointer(d, kit);
  Screen& sc = d.screen;
  auto text = [&](std::string_view t, int x, int y, int fg, int bg) {
    ui::drawText(sc, kit, ui::textOpaque, t, x, y, fg, bg);
  };
  // Over the barefoot button's label, where it was drawn.
  const int labelX = l.panelLeft + 45 + texts::buttonTextInset, labelY = l.panelTop + 350 + texts::buttonTextDrop;
  text(std::string(texts::barefootWipeBlanks, ' '), labelX, labelY, colour::black, colour::lightGrey);
  text(texts::finished.bytes, labelX, labelY, colour::black, colour::lightGrey);
  const int top = l.panelTop;
  auto label = [&](const texts::PlacedText& t, int row) { text(t.bytes, t.x, top + row, colour::yellow, colour::red); };
  label(texts::correctCount, 70);
  label(texts::opanciCount, 90);
  label(texts::unspentTime, 110);
  text(ui::twoCharacterForm(quiz.gameScore), l.panelLeft + 200, top + 70, colour::yellow, colour::red);
  text(ui::twoCharacterForm(game.opanciLeft), l.panelLeft + 200, top + 90, colour::yellow, colour::red);
  text(ui::threeCharacterForm(s.unspent), l.panelLeft + 192, top + 110, colour::yellow, colour::red);
  for (int row : {70, 90, 110}) label(texts::points, row);
  text(ui::threeCharacterForm(s.correctPoints), l.panelLeft + 370, top + 70, colour::yellow, colour::red);
  text(ui::threeCharacterForm(s.opanciPoints), l.panelLeft + 370, top + 90, colour::yellow, colour::red);
  text(ui::threeCharacterForm(s.timePoints), l.panelLeft + 370, top + 110, colour::yellow, colour::red);
  text(ui::threeCharacterForm(s.total), l.panelLeft + 370, top + 140, colour::white, colour::blue);
  text(texts::total.bytes, texts::total.x, top + 140, colour::white, colour::blue);
  quiz.gameScore = s.total;
  ui::showPointer(d, kit);
}

}  // namespace kvz::quiz
