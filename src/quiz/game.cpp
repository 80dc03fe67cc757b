#include "quiz/game.h"

#include <algorithm>
#include <utility>

#include "quiz/bank.h"
#include "quiz/selection.h"
#include "quiz/summary.h"
#include "ui/buttons.h"
#include "ui/events.h"
#include "ui/font.h"
#include "ui/paragraph.h"
#include "ui/paragraph_lines.h"

namespace kvz::quiz {
namespace {

std::string rightAligned(int v, size_t width) {
  std::string digits = std::to_string(v);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

bool isAction(const std::string& token) { return token == ui::tokenMis || token == ui::tokenEnter; }

enum class AfterQuestion { nextQuestion, finishWait, leave };

// The three red counter fields of the right-hand column: the box and where
// its number is drawn, both measured from the panel's top.
struct CounterField {
  int x1, y1, x2, y2;  // the red box
  int textX, textY;
};
constexpr CounterField correctField{569, 122, 589, 139, 571, 124};
constexpr CounterField missField{569, 224, 589, 241, 571, 226};
constexpr CounterField timeField{564, 296, 593, 313, 567, 298};

// Clears the field before its number is drawn: a narrower number (10 after
// 9) would leave the right columns of the old digits standing.
void drawCounter(Device& d, Kit& kit, const CounterField& f, std::string_view number) {
  const int top = kit.layout.panelTop;
  display::fillBox(d.screen, f.x1, top + f.y1, f.x2, top + f.y2, 4);
  ui::drawText(d.screen, kit, ui::textOpaque, number, f.textX, top + f.textY, 15, 4);
}

void drawSideColumn(Device& d, Kit& kit) {
  Screen& s = d.screen;
  const int top = kit.layout.panelTop;
  auto label = [&](std::string_view t, int x, int y) { ui::drawText(s, kit, ui::textOpaque, t, x, y, 14, 8); };
  label("Broj ta~nih", 535, top + 90);
  label("odgovora", 546, top + 105);
  drawCounter(d, kit, correctField, " 0");
  label("Broj", 563, top + 162);
  label("neta~nih i", 537, top + 177);
  label("neiskazanih", 534, top + 192);
  label("odgovora", 548, top + 207);
  drawCounter(d, kit, missField, " 0");
  label("Utro{\xbb" "eno", 542, top + 263);
  label("vrem\xad" "e", 558, top + 279);
  drawCounter(d, kit, timeField, "  0");
}

// A second press this soon after the release that brought a question up is
// the rest of a double click on the next button, not a choice.
constexpr int64_t doubleClickMs = 300;

constexpr int noButton = 17;

// The answer button a key chooses: the letters of the buttons (Cyrillic, or
// the Latin keys the encoding puts them on) and the digits 1 to 4.
int answerButtonForKey(const std::string& token) {
  static constexpr std::string_view keys[] = {"Aa1", "Bb2", "Vv3", "Gg4"};
  if (token.size() != 1) return noButton;
  for (int k = 0; k < 4; ++k)
    if (keys[k].find(token[0]) != std::string_view::npos) return 11 + k;
  return noButton;
}

// The answer whose row lies under the pointer, from its button to the end
// of its text; noButton when none.
int answerRowAtPointer(Kit& kit, const Quiz& quiz, const GameState& g) {
  for (int id = 11; id <= g.lastAnswerButton; ++id) {
    ui::lookupButton(kit, id);
    const ButtonBox& b = kit.buttonBox;
    const int end = quiz.answerTextEnd[id - 10];
    if (b.x < kit.pointerX && kit.pointerX < end && b.y < kit.pointerY && kit.pointerY < b.y + b.h) return id;
  }
  return noButton;
}

bool isDoubleClickRest(Device& d, const GameState& g) {
  return g.nextReleasedMs >= 0 && d.platform.monotonicMs() - g.nextReleasedMs < doubleClickMs;
}

// Waits in the answer phase until the question is answered, skipped, broken
// off or its time runs out.
void answerWait(Device& d, Kit& kit, Quiz& quiz, GameState& g) {
  g.questionOutcome = 0;
  for (;;) {
    const std::string token = ui::readEvent(d, kit);
    if (token == ui::tokenVreme) {
      g.questionOutcome = 4;
      return;
    }
    if (token == ui::tokenMis && isDoubleClickRest(d, g)) {
      ui::waitForRelease(d, kit);
      continue;
    }
    if (isAction(token)) {
      g.chosenButton = ui::findButtonAtPointer(kit, 11, 16);
      if (g.chosenButton == noButton) g.chosenButton = answerRowAtPointer(kit, quiz, g);
    } else {
      g.chosenButton = answerButtonForKey(token);
      if (g.chosenButton == noButton) continue;
    }
    if (g.lastAnswerButton < g.chosenButton && g.chosenButton < 15) {
      g.questionOutcome = 0;
    } else if (g.chosenButton == 17) {
      g.questionOutcome = 0;
    } else if (g.chosenButton == 16) {
      ui::showButtonPressed(d, kit, 16);
      g.questionOutcome = 1;
      quiz.gameScore = 0;
    } else if (g.chosenButton == 15) {
      g.questionOutcome = 3;
      ui::showButtonPressed(d, kit, 15);
    } else {
      g.questionOutcome = 2;
      ui::showButtonPressed(d, kit, g.chosenButton);
      for (int id = 11; id <= g.lastAnswerButton; ++id)
        if (id != g.chosenButton) ui::drawButton(d, kit, id, 1, 7);
    }
    if (g.questionOutcome > 0) {
      platform::disableSecondTick(d);
      return;
    }
  }
}

AfterQuestion closeQuestion(Device& d, Kit& kit, Quiz& quiz, GameState& g) {
  const Layout& l = kit.layout;
  Screen& s = d.screen;
  if (g.questionOutcome == 1) {
    quiz.gameScore = 0;
    // A fortieth second that passed while the break-off was held down would
    // otherwise make every later reader report a time-out instead of a click.
    kit.meterTicks = 0;
    return AfterQuestion::leave;
  }
  static constexpr const char* letters[] = {"A.", "B.", "V.", "G."};
  const std::string correctLine = std::string("Ta~an je odgovor ") + letters[quiz.correctSlot - 2];
  std::string message;
  if (g.questionOutcome == 3) {
    message = "Niste odgovorili. " + correctLine;
    ++g.missCount;
  } else if (g.questionOutcome == 2) {
    if (g.chosenButton == quiz.correctSlot + 9) {
      message = "Odgovor je ta~an!";
      ++quiz.gameScore;
    } else {
      message = "Pogre{\xbb" "ili ste! " + correctLine;
      ++g.missCount;
    }
  } else {
    message = "Vrem\xad" "e za odgovor je isteklo! " + correctLine;
    ++g.missCount;
  }
  ui::hidePointer(d, kit);
  ui::drawText(s, kit, ui::textOpaque, message, l.panelLeft + 45, l.answerRowTop[1] + 150, 0, 15);
  if (quiz.gameScore != g.shownCorrect) {
    drawCounter(d, kit, correctField, twoCharacterForm(quiz.gameScore));
    g.shownCorrect = quiz.gameScore;
  }
  if (g.missCount != g.shownMisses) {
    drawCounter(d, kit, missField, twoCharacterForm(g.missCount));
    g.shownMisses = g.missCount;
  }
  g.timeUsed += kit.meterTicks;
  drawCounter(d, kit, timeField, threeCharacterForm(g.timeUsed));
  ui::showPointer(d, kit);
  kit.meterTicks = 0;
  if (g.questionOutcome == 4) g.questionOutcome = 3;
  if (g.questionOutcome == 3) {
    for (int id = 11; id <= g.lastAnswerButton; ++id) ui::drawButton(d, kit, id, 1, 7);
    ui::drawButton(d, kit, 15, 0, 7);
  }
  const int misses = g.questionNumber - quiz.gameScore;
  if (misses == 3 && !g.firstOpanakLost) {
    kit.textLineY = l.answerRowTop[1] + 172;
    ui::printParagraph(d, kit, l.panelLeft + 45,
                       "Ovo je tre}e pitaw\xb7" "e bez ta~nog odgovora. Izgubili ste jedan opanak.", 59, 4, 15);
    ui::drawButton(d, kit, 103, 0, 7);
    g.firstOpanakLost = true;
    g.opanciLeft = 1;
    playSound(d, 2);
  }
  if (misses == 6) {
    kit.textLineY = l.answerRowTop[1] + 172;
    ui::printParagraph(d, kit, l.panelLeft + 45,
                       "Ovo je {\xbb" "esto pitaw\xb7" "e na koje niste ta~no odgovorili. Izgubili ste oba opanka.",
                       59, 4, 15);
    ui::drawButton(d, kit, 15, 1, 7);
    ui::drawButton(d, kit, 16, 1, 7);
    ui::drawButton(d, kit, 104, 0, 7);
    ui::drawButton(d, kit, 17, 0, 7);
    g.opanciLeft = 0;
    g.questionNumber = gameLength;
    playSound(d, 2);
    return AfterQuestion::finishWait;
  }
  for (;;) {
    const std::string token = ui::readEvent(d, kit);
    if (token == " ") {
      g.chosenButton = 15;  // Space presses the next button wherever the pointer is
    } else if (isAction(token)) {
      g.chosenButton = ui::findButtonAtPointer(kit, 15, 16);
    } else {
      continue;
    }
    if (g.chosenButton == 16) {
      ui::showButtonPressed(d, kit, 16);
      quiz.gameScore = 0;
      return AfterQuestion::leave;
    }
    if (g.chosenButton == 15) {
      ui::showButtonPressed(d, kit, 15);
      g.nextReleasedMs = d.platform.monotonicMs();
      ui::drawButton(d, kit, 15, 0, 7);
      return AfterQuestion::nextQuestion;
    }
  }
}

void askQuestion(Device& d, Kit& kit, Quiz& quiz, GameState& g) {
  const Layout& l = kit.layout;
  Screen& s = d.screen;
  const std::string& record = quiz.bank.questionTexts[quiz.selection.gameQuestions[g.questionNumber]];
  const int n = record.empty() ? 0 : static_cast<uint8_t>(record[0]);
  g.lastAnswerButton = n + 10;
  for (int id = 11; id <= g.lastAnswerButton; ++id) ui::drawButton(d, kit, id, 0, 7);
  ui::drawButton(d, kit, 15, 0, 7);
  ui::drawButton(d, kit, 16, 0, 7);
  display::fillBox(s, l.panelLeft - 4, l.panelTop + 410, l.panelLeft + 621, l.panelTop + 422, 7);
  display::drawBox(s, l.panelLeft, l.panelTop + 410, l.panelLeft + 616, l.panelTop + 422, 14);
  kit.textLineY = l.panelTop + 25;
  ui::drawText(s, kit, 1, "PITAW\x97" "E BROJ " + std::to_string(g.questionNumber), l.panelLeft + 15, kit.textLineY,
               14, 4);
  showQuestion(d, kit, quiz, record);
  kit.meterTicks = 0;
  platform::enableSecondTick(d);
  answerWait(d, kit, quiz, g);
}

}  // namespace

std::string twoCharacterForm(int v) { return rightAligned(v, 2); }
std::string threeCharacterForm(int v) { return rightAligned(v, 3); }

void drawStripes(Device& d, Kit& kit) {
  const Layout& l = kit.layout;
  const int left = l.panelLeft + 6, right = l.panelLeft + 506, top = l.panelTop;
  display::fillBox(d.screen, left, top + 6, right, top + 136, 4);
  display::fillBox(d.screen, left, top + 136, right, top + 266, 1);
  display::fillBox(d.screen, left, top + 266, right, top + 396, 15);
  kit.buttonBox.w = 500;
  kit.buttonBox.h = 130;
}

void showQuestion(Device& d, Kit& kit, Quiz& quiz, std::string_view record) {
  const Layout& l = kit.layout;
  DecodedQuestion q = quiz::decodeQuestion(record);
  const int n = q.answerCount;
  const int j = platform::randomIndex(d, 2, n);
  std::swap(q.fields[j], q.fields[2]);
  quiz.correctSlot = j;
  kit.textLineY = l.panelTop + 50;
  ui::printParagraph(d, kit, l.panelLeft + 15, q.fields[1], 61, 14, 4);
  quiz.answerTextEnd.fill(0);
  for (int k = 1; k <= n; ++k) {
    kit.textLineY = l.answerRowTop[k] + 7;
    ui::printParagraph(d, kit, l.panelLeft + 45, q.fields[k + 1], 60, 15, 1);
    int widest = 0;
    for (const std::string& line : splitParagraphLines(q.fields[k + 1], 60))
      widest = std::max(widest, ui::textWidth(kit.fontImage, line));
    quiz.answerTextEnd[k] = l.panelLeft + 45 + widest;
  }
}

void meterTick(Device& d, Kit& kit) {
  // Ticks caught up after a stall must not run the meter past its end, where
  // the reader would never see the time run out.
  if (kit.meterTicks >= 40) return;
  const Layout& l = kit.layout;
  const int step = 15;
  const int x1 = l.panelLeft + kit.meterTicks * step;
  int x2 = x1 + step + 1;
  const int y1 = l.panelTop + 411, y2 = l.panelTop + 421;
  ++kit.meterTicks;
  if (kit.meterTicks == 40) x2 = l.panelLeft + 615;
  const int colour = kit.meterTicks > 30 ? 12 : 14;
  ui::hidePointer(d, kit);
  kit.meterRedrawn = 2;
  display::fillBox(d.screen, x1, y1, x2, y2, colour);
  kit.meterRedrawn = 1;
}

void playSound(Device& d, int kind) {
  if (kind == 1) {
    platform::playMelody(d, "l64o3ABCDEFGo4A");
  } else if (kind == 2) {
    for (int i = 0; i < 10; ++i)
      for (int hz : {801, 881, 961}) platform::playTone(d, hz, 0.1);
  }
}

void playGame(Device& d, Kit& kit, Quiz& quiz) {
  advanceGameCycle(d, quiz.bank, quiz.selection);
  ui::drawButton(d, kit, 102, 0, 7);
  for (int id = 103; id <= 107; ++id) ui::drawButton(d, kit, id, 0, 8);
  if (!quiz.opanakPicture && platform::loadPictureFile(dataDirectory, "opanak.img", d.pictureBuffer))
    quiz.opanakPicture = d.pictureBuffer.bytes;
  if (quiz.opanakPicture) {
    d.pictureBuffer.bytes = *quiz.opanakPicture;
    display::putImage(d.screen, 534, 15, d.pictureBuffer);
    display::putImage(d.screen, 534, 73, d.pictureBuffer);
  }
  drawSideColumn(d, kit);
  GameState g;
  quiz.gameScore = 0;
  selectGameQuestions(d, quiz.bank, quiz.selection, quiz.selection.gamesPlayed);
  for (;;) {
    drawStripes(d, kit);
    ++g.questionNumber;
    bool toFinishWait = false;
    if (g.questionNumber == gameLength + 1) {
      showSummary(d, kit, quiz, g);
      playSound(d, 1);
      g.summaryShown = true;
      toFinishWait = true;
    } else {
      askQuestion(d, kit, quiz, g);
      const AfterQuestion next = closeQuestion(d, kit, quiz, g);
      if (next == AfterQuestion::leave) return;
      toFinishWait = next == AfterQuestion::finishWait;
    }
    if (!toFinishWait) continue;
    for (;;) {
      const std::string token = ui::readEvent(d, kit);
      if (isAction(token) && ui::findButtonAtPointer(kit, 17, 17) == 17) break;
    }
    ui::showButtonPressed(d, kit, 17);
    if (g.summaryShown) return;
  }
}

}  // namespace kvz::quiz
