#include "quiz/game.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "quiz/bank.h"
#include "quiz/panel_layout.h"
#include "quiz/selection.h"
#include "quiz/summary.h"
#include "ui/buttons.h"
#include "ui/events.h"
#include "ui/font.h"
#include "ui/paragraph.h"
#include "formats/data_files.h"
#include "formats/paragraph_lines.h"

namespace kvz::quiz {
namespace {

using namespace ui::button;
using Outcome = QuestionOutcome;

enum class AfterQuestion { nextQuestion, finishWait, leave };

using namespace panel;
constexpr int meterRedAfter = 30;  // seconds; the last ten are drawn red
// The misses that cost the first opanak and both.
constexpr int firstOpanakMisses = 3, bothOpanciMisses = 6;

void drawText(Device& d, Kit& kit, const texts::PlacedText& t, int y, int fg, int bg) {
  ui::drawText(d.screen, kit, ui::textOpaque, t.bytes, t.x, y, fg, bg);
}

// Clears the field before its number is drawn: a narrower number (10 after
// 9) would leave the right columns of the old digits standing.
void drawCounter(Device& d, Kit& kit, const CounterField& f, std::string_view number) {
  const int top = kit.layout.panelTop;
  display::fillBox(d.screen, f.x1, top + f.y1, f.x2, top + f.y2, colour::red);
  ui::drawText(d.screen, kit, ui::textOpaque, number, f.textX, top + f.textY, colour::white, colour::red);
}

// The labels over the counter fields, each line's top from the panel's top.
struct SideLabel {
  const texts::PlacedText& text;
  int y;
};
constexpr SideLabel correctLabels[] = {{texts::correctLabel1, 90}, {texts::correctLabel2, 105}};
constexpr SideLabel missLabels[] = {
    {texts::missLabel1, 162}, {texts::missLabel2, 177}, {texts::missLabel3, 192}, {texts::missLabel4, 207}};
constexpr SideLabel timeLabels[] = {{texts::timeLabel1, 263}, {texts::timeLabel2, 279}};

void drawSideColumn(Device& d, Kit& kit) {
  const int top = kit.layout.panelTop;
  auto labels = [&](std::span<const SideLabel> lines) {
    for (const SideLabel& l : lines) drawText(d, kit, l.text, top + l.y, colour::yellow, colour::darkGrey);
  };
  labels(correctLabels);
  drawCounter(d, kit, correctField, ui::twoCharacterForm(0));
  labels(missLabels);
  drawCounter(d, kit, missField, ui::twoCharacterForm(0));
  labels(timeLabels);
  drawCounter(d, kit, timeField, ui::threeCharacterForm(0));
}

// A second press this soon after the release that brought a question up is
// the rest of a double click on the next button, not a choice.
constexpr int64_t doubleClickMs = 300;

// The barefoot button and the summary's end are the one way on: Enter or
// Space press it wherever the pointer is.
constexpr ui::ButtonKey barefootKeys[] = {{ui::enterKey, barefoot}, {' ', barefoot}};
constexpr int nextOrBreakOff[] = {next, breakOff};

// The answer button a key chooses: the letters of the buttons (Cyrillic, or
// the Latin keys the encoding puts them on) and the digits 1 to 4.
int answerButtonForKey(const std::string& token) {
  static constexpr std::string_view keys[] = {"Aa1", "Bb2", "Vv3", "Gg4"};
  if (token.size() != 1) return ui::button::none;
  for (int k = 0; k < 4; ++k)
    if (keys[k].find(token[0]) != std::string_view::npos) return answerA + k;
  return ui::button::none;
}

// The answer whose row lies under the pointer, from its button to the end
// of its text; ui::button::none when there is none.
int answerRowAtPointer(Kit& kit, const Quiz& quiz, const GameState& g) {
  for (int id = answerA; id <= g.lastAnswerButton; ++id) {
    ui::lookupButton(kit, id);
    const Rect button = kit.buttonBox.rect();
    const Rect row{button.x1, button.y1, quiz.answerTextEnd[id - answerA + 1], button.y2};
    if (row.strictlyContains(pointerAt(kit))) return id;
  }
  return ui::button::none;
}

// On a touch screen: the whole row of every answer across the play panel,
// then the next and break-off buttons, for a finger's tap.
int tapTargetAtPointer(Kit& kit, const GameState& g) {
  std::vector<ui::HitTarget> targets;
  ui::lookupButton(kit, playPanel);
  const Rect panel = kit.buttonBox.rect();
  for (int id = answerA; id <= g.lastAnswerButton; ++id) {
    ui::lookupButton(kit, id);
    const Rect button = kit.buttonBox.rect();
    targets.push_back({id, Rect{panel.x1, button.y1, panel.x2, button.y2}});
  }
  for (const int id : {next, breakOff}) {
    ui::lookupButton(kit, id);
    targets.push_back({id, kit.buttonBox.rect()});
  }
  return ui::hitTarget(targets, pointerAt(kit), true, ui::button::none);
}

// On a touch screen a stray tap must not end the game: the break-off takes
// a second tap within this time, and the first is told beside the picture.
constexpr int64_t breakOffSecondTapMs = 3000;

bool breakOffConfirmed(Device& d, const Kit& kit, GameState& g) {
  if (!kit.pointerTapped) return true;
  const int64_t now = d.platform.monotonicMs();
  if (g.breakOffTappedMs >= 0 && now - g.breakOffTappedMs <= breakOffSecondTapMs) {
    g.breakOffTappedMs = -1;
    return true;
  }
  g.breakOffTappedMs = now;
  d.platform.tellBesidePicture(texts::breakOffTapAgain, static_cast<int>(breakOffSecondTapMs));
  return false;
}

bool isDoubleClickRest(Device& d, const GameState& g) {
  return g.nextReleasedMs >= 0 && d.platform.monotonicMs() - g.nextReleasedMs < doubleClickMs;
}

// The button an event in the answer phase chooses: the one under the pointer
// for a click or Enter (an answer's text counts as its button), the answer
// of an answer key; ui::button::none for anything else.
int chosenByEvent(Kit& kit, const Quiz& quiz, const GameState& g, const ui::Event& e) {
  if (!e.isAction()) return answerButtonForKey(e.text());
  if (kit.pointerTapped) return tapTargetAtPointer(kit, g);
  const int id = ui::findButtonAtPointer(kit, answerA, breakOff);
  return id != ui::button::none ? id : answerRowAtPointer(kit, quiz, g);
}

// Carries out the choice of g.chosenButton: a shown answer, the next button
// (a skip) or the break-off; anything else (an answer button not shown)
// leaves the question open.
Outcome takeChoice(Device& d, Kit& kit, Quiz& quiz, const GameState& g) {
  const int id = g.chosenButton;
  if (id == breakOff) {
    ui::showButtonPressed(d, kit, breakOff);
    quiz.gameScore = 0;
    return Outcome::brokenOff;
  }
  if (id == next) {
    ui::showButtonPressed(d, kit, next);
    return Outcome::skipped;
  }
  if (id < answerA || id > g.lastAnswerButton) return Outcome::none;
  ui::showButtonPressed(d, kit, id);
  for (int other = answerA; other <= g.lastAnswerButton; ++other)
    if (other != id) ui::drawButton(d, kit, other, ui::labelInactive, colour::lightGrey);
  return Outcome::answered;
}

// Waits in the answer phase until the question is answered, skipped, broken
// off or its time runs out.
void answerWait(Device& d, Kit& kit, Quiz& quiz, GameState& g) {
  g.questionOutcome = Outcome::none;
  std::vector<int> tabStops;
  for (int id = answerA; id <= g.lastAnswerButton; ++id) tabStops.push_back(id);
  tabStops.insert(tabStops.end(), {next, breakOff});
  for (;;) {
    const ui::Event e = ui::readEvent(d, kit, tabStops);
    if (e.kind == ui::Event::Kind::vreme) {
      g.questionOutcome = Outcome::timeUp;
      return;
    }
    if (e.kind == ui::Event::Kind::mis && isDoubleClickRest(d, g)) {
      ui::waitForRelease(d, kit);
      continue;
    }
    g.chosenButton = chosenByEvent(kit, quiz, g, e);
    if (g.chosenButton != breakOff && g.chosenButton != ui::button::none) g.breakOffTappedMs = -1;
    if (g.chosenButton == breakOff && !breakOffConfirmed(d, kit, g)) {
      ui::waitForRelease(d, kit);
      continue;
    }
    g.questionOutcome = takeChoice(d, kit, quiz, g);
    if (g.questionOutcome != Outcome::none) {
      platform::disableSecondTick(d);
      return;
    }
  }
}

// Counts the answer as right or missed and gives the outcome's verdict line.
std::string scoreAnswer(Quiz& quiz, GameState& g) {
  const std::string correctLine =
      std::string(texts::correctAnswerIs) + std::string(texts::answerLetters[quiz.correctSlot - 2]);
  if (g.questionOutcome == Outcome::answered && g.chosenButton == answerA - 2 + quiz.correctSlot) {
    ++quiz.gameScore;
    return std::string(texts::rightVerdict.bytes);
  }
  ++g.missCount;
  if (g.questionOutcome == Outcome::skipped) return std::string(texts::skipVerdict.bytes) + correctLine;
  if (g.questionOutcome == Outcome::answered) return std::string(texts::missVerdict.bytes) + correctLine;
  return std::string(texts::timeUpVerdict.bytes) + correctLine;
}

// The verdict and the counters that changed.
void showVerdict(Device& d, Kit& kit, Quiz& quiz, GameState& g, const std::string& verdict) {
  const Layout& l = kit.layout;
  ui::hidePointer(d, kit);
  ui::drawText(d.screen, kit, ui::textOpaque, verdict, texts::rightVerdict.x, l.answerRowTop[1] + verdictDrop,
               colour::black, colour::white);
  if (quiz.gameScore != g.shownCorrect) {
    drawCounter(d, kit, correctField, ui::twoCharacterForm(quiz.gameScore));
    g.shownCorrect = quiz.gameScore;
  }
  if (g.missCount != g.shownMisses) {
    drawCounter(d, kit, missField, ui::twoCharacterForm(g.missCount));
    g.shownMisses = g.missCount;
  }
  g.timeUsed += kit.meterTicks;
  drawCounter(d, kit, timeField, ui::threeCharacterForm(g.timeUsed));
  ui::showPointer(d, kit);
}

// The third miss costs one opanak; the sixth both, and ends the game.
// Returns whether the game is over.
bool loseOpanci(Device& d, Kit& kit, Quiz& quiz, GameState& g) {
  const Layout& l = kit.layout;
  const int misses = g.questionNumber - quiz.gameScore;
  if (misses == firstOpanakMisses && !g.firstOpanakLost) {
    kit.textLineY = l.answerRowTop[1] + lossDrop;
    ui::printParagraph(d, kit, texts::rightVerdict.x, texts::firstOpanakLost, lossLineChars, colour::red,
                       colour::white);
    ui::drawButton(d, kit, firstOpanak, ui::labelActive, colour::lightGrey);
    g.firstOpanakLost = true;
    g.opanciLeft = 1;
    playSound(d, GameSound::opanakLost);
  }
  if (misses != bothOpanciMisses) return false;
  kit.textLineY = l.answerRowTop[1] + lossDrop;
  ui::printParagraph(d, kit, texts::rightVerdict.x, texts::bothOpanciLost, lossLineChars, colour::red, colour::white);
  ui::drawButton(d, kit, next, ui::labelInactive, colour::lightGrey);
  ui::drawButton(d, kit, breakOff, ui::labelInactive, colour::lightGrey);
  ui::drawButton(d, kit, secondOpanak, ui::labelActive, colour::lightGrey);
  ui::drawButton(d, kit, barefoot, ui::labelActive, colour::lightGrey);
  g.opanciLeft = 0;
  g.questionNumber = gameLength;
  playSound(d, GameSound::opanakLost);
  return true;
}

// After the verdict: the next button or the break-off; Space presses the next
// button wherever the pointer is.
int waitForNextOrBreakOff(Device& d, Kit& kit, GameState& g) {
  for (;;) {
    const ui::Event e = ui::readEvent(d, kit, nextOrBreakOff);
    if (e.kind == ui::Event::Kind::key && e.key == " ") return next;
    if (!e.isAction()) continue;
    const int id = ui::findButtonAtPointer(kit, next, breakOff);
    if (id == breakOff && !breakOffConfirmed(d, kit, g)) {
      ui::waitForRelease(d, kit);
      continue;
    }
    if (id == next) g.breakOffTappedMs = -1;
    if (id != ui::button::none) return id;
  }
}

AfterQuestion closeQuestion(Device& d, Kit& kit, Quiz& quiz, GameState& g) {
  if (g.questionOutcome == Outcome::brokenOff) {
    quiz.gameScore = 0;
    // A fortieth second that passed while the break-off was held down would
    // otherwise make every later reader report a time-out instead of a click.
    kit.meterTicks = 0;
    return AfterQuestion::leave;
  }
  showVerdict(d, kit, quiz, g, scoreAnswer(quiz, g));
  kit.meterTicks = 0;
  if (g.questionOutcome == Outcome::timeUp) g.questionOutcome = Outcome::skipped;
  if (g.questionOutcome == Outcome::skipped) {
    for (int id = answerA; id <= g.lastAnswerButton; ++id)
      ui::drawButton(d, kit, id, ui::labelInactive, colour::lightGrey);
    ui::drawButton(d, kit, next, ui::labelActive, colour::lightGrey);
  }
  if (loseOpanci(d, kit, quiz, g)) return AfterQuestion::finishWait;
  g.chosenButton = waitForNextOrBreakOff(d, kit, g);
  ui::showButtonPressed(d, kit, g.chosenButton);
  if (g.chosenButton == breakOff) {
    quiz.gameScore = 0;
    return AfterQuestion::leave;
  }
  g.nextReleasedMs = d.platform.monotonicMs();
  ui::drawButton(d, kit, next, ui::labelActive, colour::lightGrey);
  return AfterQuestion::nextQuestion;
}

void askQuestion(Device& d, Kit& kit, Quiz& quiz, GameState& g) {
  const Layout& l = kit.layout;
  Screen& s = d.screen;
  const std::string& record = quiz.bank.questionTexts[quiz.selection.gameQuestions[g.questionNumber]];
  const int n = record.empty() ? 0 : static_cast<uint8_t>(record[0]);
  g.lastAnswerButton = answerA - 1 + n;
  for (int id = answerA; id <= g.lastAnswerButton; ++id) ui::drawButton(d, kit, id, ui::labelActive, colour::lightGrey);
  ui::drawButton(d, kit, next, ui::labelActive, colour::lightGrey);
  ui::drawButton(d, kit, breakOff, ui::labelActive, colour::lightGrey);
  display::fillBox(s, l.panelLeft + meterClearLeft, l.panelTop + meterTop, l.panelLeft + meterClearRight,
                   l.panelTop + meterBottom, colour::lightGrey);
  display::drawBox(s, l.panelLeft, l.panelTop + meterTop, l.panelLeft + meterFrameRight, l.panelTop + meterBottom,
                   colour::yellow);
  kit.textLineY = l.panelTop + headingDrop;
  ui::drawText(s, kit, ui::textOpaque, std::string(texts::questionNumber.bytes) + std::to_string(g.questionNumber),
               texts::questionNumber.x, kit.textLineY, colour::yellow, colour::red);
  showQuestion(d, kit, quiz, record);
  kit.meterTicks = 0;
  platform::enableSecondTick(d);
  answerWait(d, kit, quiz, g);
}

}  // namespace

void drawStripes(Device& d, Kit& kit) {
  const Layout& l = kit.layout;
  const int left = l.panelLeft + stripeInset, right = l.panelLeft + stripeRight, top = l.panelTop;
  display::fillBox(d.screen, left, top + redStripeTop, right, top + blueStripeTop, colour::red);
  display::fillBox(d.screen, left, top + blueStripeTop, right, top + whiteStripeTop, colour::blue);
  display::fillBox(d.screen, left, top + whiteStripeTop, right, top + stripesBottom, colour::white);
  kit.buttonBox.w = right - left;
  kit.buttonBox.h = stripeHeight;
}

void showQuestion(Device& d, Kit& kit, Quiz& quiz, std::string_view record) {
  const Layout& l = kit.layout;
  DecodedQuestion q = quiz::decodeQuestion(record);
  const int n = q.answerCount;
  const int j = platform::randomIndex(d, 2, n);
  std::swap(q.fields[j], q.fields[2]);
  quiz.correctSlot = j;
  kit.textLineY = l.panelTop + questionDrop;
  ui::printParagraph(d, kit, l.panelLeft + questionIndent, q.fields[1], bankfile::questionLineChars, colour::yellow,
                     colour::red);
  quiz.answerTextEnd.fill(0);
  for (int k = 1; k <= n; ++k) {
    kit.textLineY = l.answerRowTop[k] + answerTextDrop;
    ui::printParagraph(d, kit, l.panelLeft + answerIndent, q.fields[k + 1], bankfile::answerLineChars, colour::white,
                       colour::blue);
    int widest = 0;
    for (const std::string& line : splitParagraphLines(q.fields[k + 1], bankfile::answerLineChars))
      widest = std::max(widest, ui::textWidth(kit.fontImage, line));
    quiz.answerTextEnd[k] = l.panelLeft + answerIndent + widest;
  }
}

void meterTick(Device& d, Kit& kit) {
  // Ticks caught up after a stall must not run the meter past its end, where
  // the reader would never see the time run out.
  if (kit.meterTicks >= meterSeconds) return;
  const Layout& l = kit.layout;
  const int x1 = l.panelLeft + kit.meterTicks * meterStep;
  int x2 = x1 + meterStep + 1;
  const int y1 = l.panelTop + meterTop + 1, y2 = l.panelTop + meterBottom - 1;
  ++kit.meterTicks;
  if (kit.meterTicks == meterSeconds) x2 = l.panelLeft + meterLastSegmentEnd;
  const int barColour = kit.meterTicks > meterRedAfter ? colour::lightRed : colour::yellow;
  ui::hidePointer(d, kit);
  kit.meterRedrawn = meterDrawing;
  display::fillBox(d.screen, x1, y1, x2, y2, barColour);
  kit.meterRedrawn = meterPointerPending;
}

void playSound(Device& d, GameSound kind) {
  // The end of a game: a quick run up the scale.
  constexpr char finishedMelody[] = "l64o3ABCDEFGo4A";
  // A lost opanak: three rising tones, over and over.
  constexpr int lossTones[] = {801, 881, 961};
  if (kind == GameSound::finished) {
    platform::playMelody(d, finishedMelody);
  } else if (kind == GameSound::opanakLost) {
    constexpr int repeats = 10;
    constexpr double ticksEach = 0.1;
    for (int i = 0; i < repeats; ++i)
      for (int hz : lossTones) platform::playTone(d, hz, ticksEach);
  }
}

void playGame(Device& d, Kit& kit, Quiz& quiz) {
  advanceGameCycle(d, quiz.bank, quiz.selection);
  ui::drawButton(d, kit, playPanel, ui::labelActive, colour::lightGrey);
  for (int id = firstOpanak; id <= timeCounter; ++id) ui::drawButton(d, kit, id, ui::labelActive, colour::darkGrey);
  if (!quiz.opanakPicture &&
      platform::loadPictureFile(d.dataDirectory, std::string(datafiles::opanakPicture), d.pictureBuffer))
    quiz.opanakPicture = d.pictureBuffer.bytes;
  if (quiz.opanakPicture) {
    d.pictureBuffer.bytes = *quiz.opanakPicture;
    for (int box : {firstOpanak, secondOpanak}) {
      ui::lookupButton(kit, box);
      display::putImage(d.screen, kit.buttonBox.x + opanakPictureInset, kit.buttonBox.y + opanakPictureInset,
                        d.pictureBuffer);
    }
  }
  drawSideColumn(d, kit);
  GameState g;
  quiz.gameScore = 0;
  selectGameQuestions(d, quiz.bank, quiz.selection, quiz.selection.gamesPlayed);
  for (;;) {
    drawStripes(d, kit);
    ++g.questionNumber;
    if (g.questionNumber == gameLength + 1) {
      showSummary(d, kit, quiz, g);
      playSound(d, GameSound::finished);
      g.summaryShown = true;
    } else {
      askQuestion(d, kit, quiz, g);
      const AfterQuestion after = closeQuestion(d, kit, quiz, g);
      if (after == AfterQuestion::leave) return;
      if (after == AfterQuestion::nextQuestion) continue;
    }
    ui::waitForButton(d, kit, barefoot, barefoot, barefootKeys);
    ui::showButtonPressed(d, kit, barefoot);
    if (g.summaryShown) return;
  }
}

}  // namespace kvz::quiz
