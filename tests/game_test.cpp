// Whole games through the runner: the question screen, verdicts and
// counters, the time meter, the loss of the opanci, break-off and the
// summary with its points.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "formats/bank_file.h"
#include "quiz/bank.h"
#include "quiz/panel_layout.h"
#include "support/kit_fixture.h"
#include "support/session.h"
#include "ui/buttons.h"
#include "ui/font.h"
#include "formats/paragraph_lines.h"

namespace kvz::test {
namespace {

namespace panel = quiz::panel;
// The play panel's place as start-up sets it.
constexpr Layout layout{};
constexpr int panelLeft = layout.panelLeft, panelTop = layout.panelTop;
constexpr int textLeft = panelLeft + panel::answerIndent;                      // answers, verdicts, messages
constexpr int verdictY = layout.answerRowTop[1] + panel::verdictDrop;          // on the white stripe
constexpr int lossY = layout.answerRowTop[1] + panel::lossDrop;                // the opanak messages, the game's end
constexpr int meterY = panelTop + (panel::meterTop + panel::meterBottom) / 2;  // a row through the meter's bar
constexpr int meterFull = panelLeft + panel::meterLastSegmentEnd;              // the bar's end after 40 seconds
const char* const slotLetters[] = {"", "", "А.", "Б.", "В.", "Г."};

ButtonBox boxOf(int id) {
  Kit k;
  ui::lookupButton(k, id);
  return k.buttonBox;
}

// Whether the screen shows button id as drawButton(id, labelColour, 7) draws it.
bool drawnAs(const Screen& screen, int id, int labelColour) {
  KitFixture f;
  f.screen() = screen;
  ui::drawButton(*f.device, f.kit, id, labelColour, 7);
  const ButtonBox b = f.kit.buttonBox;
  return region(f.screen(), b.x, b.y, b.x + b.w, b.y + b.h) == region(screen, b.x, b.y, b.x + b.w, b.y + b.h);
}

std::string buzz() {
  std::string log;
  for (int i = 0; i < 10; ++i) log += "801 5.495\n881 5.495\n961 5.495\n";
  return log;
}

std::string melodyLog() {
  std::string log;
  char line[40];
  for (const Note& n : platform::parseMelody("l64o3ABCDEFGo4A")) {
    std::snprintf(line, sizeof line, "%d %.3f\n", n.hz, n.ms);
    log += line;
  }
  return log;
}

// A game started from the menu's first button, with the sounds logged.
struct Game {
  explicit Game(const std::string& setup = "clock 10:00:00.00") : s(setup) {
    s.run("sounds sounds.log\nmove -15 -25\nclick");
  }

  Quiz& quiz() { return s.program().quiz; }
  DecodedQuestion question(int number) {
    return quiz::decodeQuestion(quiz().bank.questionTexts[quiz().selection.gameQuestions[number]]);
  }
  int answers(int number) { return question(number).answerCount; }
  int correctButton() { return quiz().correctSlot + 9; }
  int wrongButton() { return correctButton() == 11 ? 12 : 11; }
  std::string sounds() { return s.dir().read("sounds.log"); }

  void pointAt(int x, int y) {
    s.run("move " + std::to_string(x - s.kit().pointerX) + " " + std::to_string(y - s.kit().pointerY));
  }
  void pointAtButton(int id) {
    const ButtonBox b = boxOf(id);
    pointAt(b.x + b.w / 2, b.y + b.h / 2);
  }
  void click(int id) {
    pointAtButton(id);
    s.run("click");
    // A press this soon after the next button would be the rest of a double click.
    if (id == 15) s.run("wait 300");
  }
  // Takes the pointer off the panel so that it hides nothing under test.
  void park() { pointAt(450, 20); }
  // Lets whole seconds pass on the open question before the click.
  void answerAfter(int seconds, int id) {
    if (seconds > 0) s.run("wait " + std::to_string(seconds * 1000 + 500));
    click(id);
  }

  bool shows(std::string_view utf8, int x, int y, int fg, int bg) {
    return showsText(s.screen(), s.kit(), bytes(utf8), x, y, fg, bg);
  }
  bool showsCounter(const panel::CounterField& f, const std::string& number) {
    return showsText(s.screen(), s.kit(), number, f.textX, panelTop + f.textY, 15, 4);
  }
  bool showsCounters(const std::string& correct, const std::string& misses, const std::string& time) {
    return showsCounter(panel::correctField, correct) && showsCounter(panel::missField, misses) &&
           showsCounter(panel::timeField, time);
  }
  // Paints a counter's field black, to see whether the game draws it again.
  void spoil(const panel::CounterField& f) {
    display::fillBox(s.screen(), f.x1, panelTop + f.y1, f.x2, panelTop + f.y2, colour::black);
  }
  bool spoilt(const panel::CounterField& f) {
    for (const std::string& row : region(s.screen(), f.x1, panelTop + f.y1, f.x2, panelTop + f.y2))
      if (row != std::string(row.size(), '0')) return false;
    return true;
  }
  bool showsHeading(int number) {
    return shows("ПИТАЊЕ БРОЈ " + std::to_string(number), panelLeft + panel::questionIndent,
                 panelTop + panel::headingDrop, 14, 4);
  }
  // The text over the barefoot button: its label, or the summary's closing words.
  bool showsOnBarefootButton(std::string_view utf8) {
    const ButtonBox b = boxOf(ui::button::barefoot);
    return shows(utf8, b.x + texts::buttonTextInset, b.y + texts::buttonTextDrop, 0, 7);
  }
  bool showsLoss(std::string_view utf8) { return showsParagraph(utf8, textLeft, lossY, panel::lossLineChars, 4, 15); }
  // The summary's numbers: the counts of correct answers, opanci left and
  // seconds unspent, their points and the total.
  bool showsSummary(const std::array<std::string, 3>& counts, const std::array<std::string, 3>& points,
                    const std::string& total) {
    using namespace panel::summary;
    const int rows[] = {correctRow, opanciRow, unspentRow}, countColumns[] = {countColumn, countColumn, unspentColumn};
    bool all = shows(total, panelLeft + pointsColumn, panelTop + totalRow, 15, 1);
    for (int k = 0; k < 3; ++k)
      all = all && shows(counts[k], panelLeft + countColumns[k], panelTop + rows[k], 14, 4) &&
            shows(points[k], panelLeft + pointsColumn, panelTop + rows[k], 14, 4);
    return all;
  }
  // The question's lines on the red stripe, below its heading.
  std::vector<std::string> questionText() {
    return region(s.screen(), panelLeft + panel::stripeInset, panelTop + panel::questionDrop,
                  panelLeft + panel::stripeRight, panelTop + panel::blueStripeTop - 1);
  }
  // The ranking list's name question, as the menu brings it after a game
  // whose points get into the list.
  bool offersTheList() {
    park();
    s.run("wait 100");  // the reader moves the pointer on its next pass
    return shows("Желите ли да упишете своје име?", 130, 403, 0, 7);
  }
  bool showsVerdict(const std::string& utf8) { return shows(utf8, textLeft, verdictY, 0, 15); }
  std::string correctLine() { return std::string("Тачан је одговор ") + slotLetters[quiz().correctSlot]; }
  bool messageRowBlank() {
    for (const std::string& row :
         region(s.screen(), textLeft, verdictY, panelLeft + panel::stripeRight, verdictY + s.kit().fontHeight - 1))
      if (row != std::string(row.size(), 'f')) return false;
    return true;
  }
  bool showsParagraph(std::string_view utf8, int x, int y, int width, int fg, int bg) {
    for (const std::string& line : splitParagraphLines(bytes(utf8), width)) {
      if (!showsText(s.screen(), s.kit(), line, x, y, fg, bg)) return false;
      y += 15;
    }
    return true;
  }
  // The last pixel of the bar inside the meter's frame (the frame's left edge when empty).
  int meterEnd() {
    int x = panelLeft + 1;
    while (x <= meterFull && s.screen().at(x, meterY) != 7) ++x;
    return x - 1;
  }

  Session s;
};

// The n shown answer buttons other than the chosen one are drawn inactive.
void expectAnswersInactive(Game& g, int n, int chosen = 0) {
  for (int id = 11; id <= 10 + n; ++id)
    if (id != chosen) {
      EXPECT_TRUE(drawnAs(g.s.screen(), id, 1)) << "button " << id << " not inactive";
    }
}

// Checks question number as drawn: heading, wrapped question, the answers
// with the correct one moved to its slot, and only the answer buttons in use.
void expectQuestionShown(Game& g, int number) {
  SCOPED_TRACE("question " + std::to_string(number));
  g.park();
  const Quiz& q = g.quiz();
  DecodedQuestion d = g.question(number);
  const int n = d.answerCount;
  ASSERT_GE(q.correctSlot, 2);
  ASSERT_LE(q.correctSlot, n + 1);
  EXPECT_TRUE(g.showsHeading(number));
  int y = panelTop + panel::questionDrop;
  for (const std::string& line : splitParagraphLines(d.fields[1], bankfile::questionLineChars)) {
    EXPECT_TRUE(showsText(g.s.screen(), g.s.kit(), line, panelLeft + panel::questionIndent, y, 14, 4)) << y;
    y += 15;
  }
  std::swap(d.fields[2], d.fields[q.correctSlot]);
  for (int k = 1; k <= 4; ++k) {
    const ButtonBox b = boxOf(10 + k);
    if (k <= n) {
      EXPECT_TRUE(drawnAs(g.s.screen(), 10 + k, 0)) << "button " << 10 + k;
      EXPECT_TRUE(showsText(g.s.screen(), g.s.kit(),
                            splitParagraphLines(d.fields[k + 1], bankfile::answerLineChars).front(), textLeft,
                            b.y + panel::answerTextDrop, 15, 1))
          << "row " << k;
    } else {
      for (const std::string& row : region(g.s.screen(), b.x, b.y, 500, b.y + b.h))
        EXPECT_EQ(row, std::string(row.size(), '1')) << "row " << k << " should be bare";
    }
  }
  EXPECT_TRUE(drawnAs(g.s.screen(), 15, 0));
  EXPECT_TRUE(drawnAs(g.s.screen(), 16, 0));
  EXPECT_TRUE(g.messageRowBlank());
}

// The first record of the bank with this many answers and, among those, the
// one with the longest question.
int recordWith(const QuestionBank& bank, int answers, bool longest = false) {
  int found = 0;
  size_t length = 0;
  for (int i = 1; i <= bank.questionCount; ++i) {
    const DecodedQuestion d = quiz::decodeQuestion(bank.questionTexts[i]);
    if (d.answerCount != answers || (found && !longest) || d.fields[1].size() <= length) continue;
    found = i;
    length = d.fields[1].size();
  }
  return found;
}

TEST(Game, QuestionsShowTwoToFourAnswersWithTheCorrectOneOnItsSlot) {
  Game g;
  QuestionSelection& sel = g.quiz().selection;
  // Ask the bank's shorter questions and its longest one next.
  sel.gameQuestions[2] = recordWith(g.quiz().bank, 2);
  sel.gameQuestions[3] = recordWith(g.quiz().bank, 3);
  sel.gameQuestions[4] = recordWith(g.quiz().bank, 4, true);
  ASSERT_TRUE(sel.gameQuestions[2] && sel.gameQuestions[3]);
  ASSERT_GT(splitParagraphLines(g.question(4).fields[1], bankfile::questionLineChars).size(), 1u);
  for (int number = 1; number <= 4; ++number) {
    expectQuestionShown(g, number);
    if (g.answers(number) < 4) {
      // Where an answer button is not shown a click does nothing.
      g.click(14);
      EXPECT_TRUE(g.messageRowBlank());
    }
    g.click(g.correctButton());
    EXPECT_TRUE(g.showsVerdict("Одговор је тачан!"));
    g.click(15);
  }
}

TEST(Game, RightAndWrongAnswersGiveTheirVerdictsAndCountersChangeOnlyWhenTheyMust) {
  Game g;
  // Enter acts as a click where the pointer is.
  g.pointAtButton(g.correctButton());
  g.s.run("key enter\nmove 0 0");  // the pressed look waits one pass
  EXPECT_TRUE(g.showsVerdict("Одговор је тачан!"));
  EXPECT_TRUE(g.showsCounters(" 1", " 0", "  0"));
  expectAnswersInactive(g, g.answers(1), g.correctButton());

  // Spoil the unchanged miss counter and the time field: only the time is redrawn.
  g.spoil(panel::missField);
  g.spoil(panel::timeField);
  g.click(15);
  g.answerAfter(2, g.correctButton());
  EXPECT_TRUE(g.showsCounter(panel::correctField, " 2"));
  EXPECT_TRUE(g.spoilt(panel::missField)) << "the unchanged miss counter was redrawn";
  EXPECT_TRUE(g.showsCounter(panel::timeField, "  2"));

  g.spoil(panel::correctField);
  g.click(15);
  const int wrong = g.wrongButton();
  g.click(wrong);
  EXPECT_TRUE(g.showsVerdict("Погрешили сте! " + g.correctLine()));
  EXPECT_TRUE(g.showsCounter(panel::missField, " 1"));
  EXPECT_TRUE(g.showsCounter(panel::timeField, "  2"));
  EXPECT_TRUE(g.spoilt(panel::correctField)) << "the unchanged correct counter was redrawn";
  expectAnswersInactive(g, g.answers(3), wrong);
}

TEST(Game, TimeRunsOutAfterFortySecondsOfAGrowingMeter) {
  Game g;
  EXPECT_EQ(g.meterEnd(), panelLeft);
  struct Step {
    int untilMs, end, colour;
  };
  // After k ticks the bar ends at 11 + 15k; light red from the 31st second.
  const Step steps[] = {{500, panelLeft, 14}, {1500, 26, 14}, {2500, 41, 14}, {30500, 461, 14}, {31500, 476, 12}};
  int now = 0;
  for (const Step& st : steps) {
    g.s.run("wait " + std::to_string(st.untilMs - now));
    now = st.untilMs;
    EXPECT_EQ(g.meterEnd(), st.end) << now;
    if (st.end > panelLeft) {
      EXPECT_EQ(g.s.screen().at(st.end, meterY), st.colour) << now;
    }
  }
  EXPECT_EQ(g.s.screen().at(459, meterY), 14);  // the thirtieth second stays yellow
  g.s.run("wait 8000");
  EXPECT_EQ(g.meterEnd(), 596);
  EXPECT_TRUE(g.messageRowBlank()) << "time ran out before 40 s";
  g.s.run("wait 1000");
  EXPECT_EQ(g.meterEnd(), meterFull);  // the last segment fills up to the frame
  EXPECT_EQ(g.s.screen().at(panelLeft + panel::meterFrameRight, meterY), 14);
  EXPECT_TRUE(g.showsVerdict("Време за одговор је истекло! " + g.correctLine()));
  EXPECT_TRUE(g.showsCounters(" 0", " 1", " 40"));
  expectAnswersInactive(g, g.answers(1));
  EXPECT_TRUE(drawnAs(g.s.screen(), 15, 0));
  // The closed question hears no more ticks; the next one starts from an empty bar.
  g.s.run("wait 3000");
  EXPECT_TRUE(g.showsCounters(" 0", " 1", " 40"));
  g.click(15);
  EXPECT_EQ(g.meterEnd(), panelLeft);
  g.s.run("wait 1500");
  EXPECT_EQ(g.meterEnd(), 26);
}

// A stall delivers the seconds it took at one wait point, all at once.
TEST(Game, AfterAStallTheMeterCatchesUpAndTheQuestionEndsInTime) {
  Game g;
  g.s.run("wait 1500");
  g.s.jumpClock(5000);
  g.s.run("wait 10");
  EXPECT_EQ(g.meterEnd(), 11 + 15 * 6);  // one tick before the stall, five from it
  EXPECT_TRUE(g.messageRowBlank());
  // A stall past the question's end: its time runs out then, at 40 seconds.
  g.s.jumpClock(60000);
  g.s.run("wait 10");
  EXPECT_EQ(g.meterEnd(), meterFull);
  EXPECT_TRUE(g.showsVerdict("Време за одговор је истекло! " + g.correctLine()));
  EXPECT_TRUE(g.showsCounters(" 0", " 1", " 40"));
  g.click(15);
  g.s.run("wait 1500");
  EXPECT_EQ(g.meterEnd(), 26);
}

TEST(Game, ATickWhileTheAnswerIsHeldDownStillCounts) {
  Game g;
  g.s.run("wait 39500");
  g.pointAtButton(g.correctButton());
  g.s.run("press");
  g.s.run("wait 1000");  // the fortieth second passes with the button held
  EXPECT_EQ(g.meterEnd(), meterFull);
  g.s.run("release");
  EXPECT_TRUE(g.showsVerdict("Одговор је тачан!"));
  EXPECT_TRUE(g.showsCounters(" 1", " 0", " 40"));
  // No time-out reaches the waits that follow.
  g.s.run("wait 2000");
  EXPECT_TRUE(g.showsVerdict("Одговор је тачан!"));
  g.click(15);
  g.s.run("wait 5500");
  EXPECT_EQ(g.meterEnd(), 86);
  EXPECT_TRUE(g.messageRowBlank());
}

TEST(Game, ABreakOffHeldThroughTheFortiethSecondLeavesTheMenuUsable) {
  Game g;
  g.s.run("wait 39500");
  g.pointAtButton(16);
  g.s.run("press");
  g.s.run("wait 1000");  // the last second runs out while the break-off is held
  g.s.run("release\nmove 0 0");
  ASSERT_TRUE(drawnAs(g.s.screen(), 1, 0)) << "the menu is not back";
  // A time-out left behind would swallow every click of the menu.
  g.click(1);
  EXPECT_TRUE(g.showsHeading(1));
  g.s.run("wait 1500");
  EXPECT_EQ(g.meterEnd(), 26);
}

const std::string thirdMissLoss = "Ово је треће питање без тачног одговора. Изгубили сте један опанак.";
const std::string sixthMissLoss = "Ово је шесто питање на које нисте тачно одговорили. Изгубили сте оба опанка.";

// Questions 1 to 3 missed, the second skipped: the third miss takes the
// upper opanak with the buzz and leaves the lower one as it was.
void missThreeQuestions(Game& g) {
  g.click(g.wrongButton());
  g.click(15);
  g.click(15);  // skipped
  EXPECT_TRUE(g.showsVerdict("Нисте одговорили. " + g.correctLine()));
  expectAnswersInactive(g, g.answers(2));
  EXPECT_TRUE(g.showsCounters(" 0", " 2", "  0"));
  EXPECT_EQ(g.sounds(), "");
  const Screen beforeLoss = g.s.screen();
  g.click(15);
  g.click(g.wrongButton());
  EXPECT_TRUE(g.showsLoss(thirdMissLoss));
  EXPECT_TRUE(drawnAs(g.s.screen(), 103, 0)) << "the upper opanak is not covered";
  const ButtonBox lower = boxOf(ui::button::secondOpanak);
  EXPECT_EQ(region(g.s.screen(), lower.x, lower.y, lower.x + lower.w, lower.y + lower.h),
            region(beforeLoss, lower.x, lower.y, lower.x + lower.w, lower.y + lower.h))
      << "the lower opanak changed";
  EXPECT_EQ(g.sounds(), buzz());
}

// Question 4 right: the misses stay at three and nothing more is lost; then
// questions 5 to 7 missed, the last after 3 seconds: the sixth miss takes
// the lower opanak and leaves only the barefoot button.
void missThreeMoreAfterARightAnswer(Game& g) {
  g.click(15);
  g.click(g.correctButton());
  EXPECT_FALSE(g.showsLoss(thirdMissLoss));
  EXPECT_EQ(g.sounds(), buzz());
  for (int q = 5; q <= 6; ++q) {
    g.click(15);
    g.click(g.wrongButton());
  }
  EXPECT_TRUE(g.showsCounters(" 1", " 5", "  0"));
  EXPECT_EQ(g.sounds(), buzz());
  g.click(15);
  g.answerAfter(3, g.wrongButton());
  EXPECT_TRUE(g.showsLoss(sixthMissLoss));
  EXPECT_TRUE(drawnAs(g.s.screen(), 104, 0)) << "the lower opanak is not covered";
  EXPECT_TRUE(drawnAs(g.s.screen(), 15, 1));
  EXPECT_TRUE(drawnAs(g.s.screen(), 16, 1));
  EXPECT_TRUE(drawnAs(g.s.screen(), 17, 0));
  EXPECT_TRUE(g.showsOnBarefootButton("ДУГМЕ ЗА БОСОНОГЕ"));
  EXPECT_TRUE(g.showsCounters(" 1", " 6", "  3"));
  EXPECT_EQ(g.sounds(), buzz() + buzz());
}

// Only the barefoot button goes on; then the summary of seven decided
// questions with its melody, and its points go back to the menu.
void goOnBarefoot(Game& g) {
  g.click(15);
  g.click(16);
  EXPECT_TRUE(g.showsOnBarefootButton("ДУГМЕ ЗА БОСОНОГЕ"));
  EXPECT_EQ(g.sounds(), buzz() + buzz());
  g.click(17);
  g.park();
  EXPECT_TRUE(g.showsSummary({" 1", " 0", "277"}, {"  5", "  0", " 40"}, " 45"));  // 277 / 7 = 39.6
  EXPECT_TRUE(g.showsOnBarefootButton("ГОТОВО ЈЕ, ГОТОВО!"));
  EXPECT_EQ(g.sounds(), buzz() + buzz() + melodyLog());
  g.click(17);
  EXPECT_TRUE(g.offersTheList());
}

TEST(Game, TheThirdMissCostsTheUpperOpanakAndTheSixthBothWithTheBuzz) {
  Game g;
  missThreeQuestions(g);
  missThreeMoreAfterARightAnswer(g);
  goOnBarefoot(g);
}

TEST(Game, SixMissesWithoutACorrectAnswerScoreNothing) {
  Game g;
  g.answerAfter(2, g.wrongButton());
  for (int q = 2; q <= 6; ++q) {
    g.click(15);
    g.click(g.wrongButton());
  }
  g.click(17);
  g.park();
  EXPECT_TRUE(g.showsSummary({" 0", " 0", "238"}, {"  0", "  0", "  0"}, "  0"));
  EXPECT_TRUE(g.showsOnBarefootButton("ГОТОВО ЈЕ, ГОТОВО!"));
}

// Twenty questions, 2, 5 and 9 missed, the first ten after 31 seconds each,
// the counters followed after every answer; the melody of the end logged
// alone. Returns the slots the correct answers were put on.
std::set<int> playTwentyQuestionsMissingThree(Game& g) {
  std::set<int> slots;
  int correct = 0, misses = 0, time = 0;
  for (int q = 1; q <= 20; ++q) {
    SCOPED_TRACE("question " + std::to_string(q));
    EXPECT_TRUE(g.showsHeading(q));
    slots.insert(g.quiz().correctSlot);
    const bool miss = q == 2 || q == 5 || q == 9;
    const int seconds = q <= 10 ? 31 : 0;  // 310 seconds used in all
    g.answerAfter(seconds, miss ? g.wrongButton() : g.correctButton());
    (miss ? misses : correct) += 1;
    time += seconds;
    char counters[3][16];
    std::snprintf(counters[0], sizeof counters[0], "%2d", correct);
    std::snprintf(counters[1], sizeof counters[1], "%2d", misses);
    std::snprintf(counters[2], sizeof counters[2], "%3d", time);
    EXPECT_TRUE(g.showsCounters(counters[0], counters[1], counters[2]));
    if (q == 20) g.s.run("sounds melody.log");
    g.click(15);
  }
  return slots;
}

// 17 correct, one opanak, 490 s unspent: 490 / 20 = 24.5 goes to the even 24.
void expectTheFullGamesSummary(Game& g) {
  using namespace panel::summary;
  const struct {
    const char* text;
    int x, row;
  } labels[] = {
      {"Број тачних одговора:", texts::correctCount.x, correctRow},
      {"Број опанака:", texts::opanciCount.x, opanciRow},
      {"Неутрошено време:", texts::unspentTime.x, unspentRow},
      {"Број бодова:", texts::points.x, correctRow},
      {"Број бодова:", texts::points.x, opanciRow},
      {"Број бодова:", texts::points.x, unspentRow},
  };
  for (const auto& l : labels) EXPECT_TRUE(g.shows(l.text, l.x, panelTop + l.row, 14, 4)) << l.text;
  EXPECT_TRUE(g.showsSummary({"17", " 1", "490"}, {" 85", "  5", " 24"}, "114"));
  EXPECT_TRUE(g.shows("СВЕГА:", texts::total.x, panelTop + totalRow, 15, 1));
  EXPECT_TRUE(g.showsLoss("Испитивање завршено."));
  EXPECT_TRUE(g.showsOnBarefootButton("ГОТОВО ЈЕ, ГОТОВО!"));
  EXPECT_TRUE(drawnAs(g.s.screen(), 15, 1));
  EXPECT_TRUE(drawnAs(g.s.screen(), 16, 1));
  EXPECT_TRUE(g.showsCounters("17", " 3", "310"));  // the column keeps what it showed
  EXPECT_TRUE(drawnAs(g.s.screen(), 103, 0));
  EXPECT_EQ(g.s.dir().read("melody.log"), melodyLog());
}

TEST(Game, AFullGameEndsInTheSummaryWithItsPoints) {
  Game g;
  const std::set<int> slots = playTwentyQuestionsMissingThree(g);
  EXPECT_GE(slots.size(), 3u) << "the correct answer keeps to few slots";
  g.park();
  expectTheFullGamesSummary(g);
  g.click(17);
  EXPECT_TRUE(g.offersTheList());
}

TEST(Game, BreakOffReturnsToTheMenuWithoutASummary) {
  struct Case {
    const char* when;
    int rightAnswers, wrongAnswers;
    bool inNextWait;
  };
  const Case cases[] = {
      {"at the first question", 0, 0, false},
      {"after two answers, before the next question", 2, 0, true},
      {"after losing an opanak, on the next question", 1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Game g;
    g.park();
    const std::vector<std::string> firstQuestion = g.questionText();
    for (int i = 0; i < c.rightAnswers + c.wrongAnswers; ++i) {
      if (i > 0) g.click(15);
      g.click(i < c.rightAnswers ? g.correctButton() : g.wrongButton());
    }
    if (!c.inNextWait && c.rightAnswers + c.wrongAnswers > 0) g.click(15);
    g.click(16);
    EXPECT_EQ(g.sounds(), c.wrongAnswers >= 3 ? buzz() : "");
    EXPECT_TRUE(drawnAs(g.s.screen(), 1, 0)) << "the menu is not back";
    EXPECT_EQ(g.s.screen().at(300, 300), 7);
    EXPECT_FALSE(g.offersTheList()) << "the points of a broken-off game are none";
    // A broken-off game still counts for the cycle: the next game asks other
    // questions, where the same game again would ask the first one once more.
    g.click(1);
    for (int q = 1; q <= 20; ++q) {
      ASSERT_TRUE(g.showsHeading(q));
      EXPECT_NE(g.questionText(), firstQuestion) << "question " << q;
      g.click(g.correctButton());
      g.click(15);
    }
  }
}

// A press within the double-click time of the release on the next button is
// the rest of that click, on whichever of the answer wait's buttons it lands;
// a deliberate press a moment later is taken.
TEST(Game, APressRightAfterTheNextButtonIsTheRestOfADoubleClick) {
  const struct {
    const char* what;
    bool onNextButton;
    int afterMs;
    bool taken;
  } cases[] = {
      {"next button again within 200 ms", true, 200, false},
      {"an answer within 200 ms", false, 200, false},
      {"next button again after 500 ms", true, 500, true},
      {"an answer after 300 ms", false, 300, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.click(g.correctButton());
    g.pointAtButton(15);
    g.s.run("click");
    if (!c.onNextButton) g.pointAtButton(g.correctButton());
    g.s.run("wait " + std::to_string(c.afterMs) + "\nclick\nwait 10");
    EXPECT_TRUE(g.showsHeading(2));
    if (!c.taken) {
      g.park();
      EXPECT_TRUE(g.messageRowBlank());
      for (int id = 11; id <= 10 + g.answers(2); ++id) EXPECT_TRUE(drawnAs(g.s.screen(), id, 0)) << id;
    } else if (c.onNextButton) {
      EXPECT_TRUE(g.showsVerdict("Нисте одговорили. " + g.correctLine()));
    } else {
      EXPECT_TRUE(g.showsVerdict("Одговор је тачан!"));
    }
  }
}

// The letters of the answer buttons (as the Latin layout types them, small
// or capital) and the digits 1 to 4 choose an answer; Space presses the next
// button after the verdict. Elsewhere these keys do nothing.
TEST(Game, AnswerKeysAndSpacePlayAGameFromTheKeyboard) {
  const struct {
    const char* keys;  // for buttons 11..14
    bool right;
  } questions[] = {{"abvg", true}, {"1234", false}, {"ABVG", true}};
  Game g;
  g.park();
  for (size_t i = 0; i < std::size(questions); ++i) {
    const int number = static_cast<int>(i) + 1;
    SCOPED_TRACE("question " + std::to_string(number));
    const int n = g.answers(number);
    // Space and a key of no shown button do nothing while the question is open.
    g.s.run("key space\nwait 10");
    if (n < 4) g.s.run(std::string("key ") + questions[i].keys[3] + "\nwait 10");
    EXPECT_TRUE(g.messageRowBlank());
    const int id = questions[i].right ? g.correctButton() : g.wrongButton();
    g.s.run(std::string("key ") + questions[i].keys[id - 11] + "\nwait 10");
    EXPECT_TRUE(questions[i].right ? g.showsVerdict("Одговор је тачан!")
                                   : g.showsVerdict("Погрешили сте! " + g.correctLine()));
    expectAnswersInactive(g, n, id);
    // An answer key after the verdict is no way on; Space is.
    g.s.run("key a\nkey 1\nwait 10");
    EXPECT_TRUE(g.showsHeading(number));
    g.s.run("key space\nwait 10");
    EXPECT_TRUE(g.showsHeading(number + 1));
  }
  EXPECT_TRUE(g.showsCounter(panel::correctField, " 2"));
}

// Tab and Shift+Tab visit the shown answers, ДАЉЕ and ПРЕКИД in reading
// order, wrapping, and Enter presses the one reached; after the verdict only
// ДАЉЕ and ПРЕКИД. Escape does nothing in a game. After the sixth miss and
// on the summary, Enter and Space press the one button wherever the pointer is.
TEST(Game, TabVisitsTheActiveButtonsAndTheLastButtonTakesEnterOrSpace) {
  Game g;
  g.park();
  auto at = [&] { return ui::findButtonAtPointer(g.s.kit(), 11, 17); };
  const int n = g.answers(1);
  std::vector<int> order;
  for (int id = 11; id <= 10 + n; ++id) order.push_back(id);
  order.insert(order.end(), {15, 16, 11});
  for (int expected : order) {
    g.s.run("key tab");
    EXPECT_EQ(at(), expected);
  }
  g.s.run("shifttab");
  EXPECT_EQ(at(), 16);
  g.s.run("key esc\nwait 10");
  EXPECT_TRUE(g.messageRowBlank());
  while (at() != g.wrongButton()) g.s.run("key tab");
  g.s.run("key enter\nwait 10");
  EXPECT_TRUE(g.showsVerdict("Погрешили сте! " + g.correctLine()));
  for (int expected : {15, 16, 15}) {
    g.s.run("key tab");
    EXPECT_EQ(at(), expected);
  }
  g.s.run("key enter\nwait 10");
  for (int number = 2; number <= 6; ++number) {
    ASSERT_TRUE(g.showsHeading(number));
    g.s.run(std::string("key ") + static_cast<char>('0' + g.wrongButton() - 10) + "\nwait 10");
    if (number < 6) g.s.run("key space\nwait 10");
  }
  g.park();
  g.s.run("key tab");
  EXPECT_EQ(at(), 17) << "after the sixth miss the barefoot button is the only stop";
  g.park();
  g.s.run("key space\nwait 10");
  EXPECT_NE(g.sounds().find(melodyLog()), std::string::npos) << "the summary follows with its melody";
  g.park();
  g.s.run("key enter\nwait 10");
  EXPECT_TRUE(drawnAs(g.s.screen(), 1, 0)) << "back in the menu";
}

// A click anywhere on an answer's row, from its button to the end of its
// text, chooses that answer; just past the text or between rows nothing.
TEST(Game, AClickOnAnAnswersTextChoosesIt) {
  Game g;
  for (int number = 1; number <= 2; ++number) {
    SCOPED_TRACE("question " + std::to_string(number));
    DecodedQuestion d = g.question(number);
    std::swap(d.fields[2], d.fields[g.quiz().correctSlot]);
    const int id = number == 1 ? g.correctButton() : g.wrongButton();
    const int k = id - 10;
    const ButtonBox b = boxOf(id);
    const int middle = b.y + b.h / 2;
    const int textEnd =
        textLeft +
        ui::textWidth(g.s.kit().fontImage, splitParagraphLines(d.fields[k + 1], bankfile::answerLineChars).front());
    g.pointAt(textEnd, middle);
    g.s.run("click\nwait 10");
    g.pointAt(textLeft, b.y + b.h + 1);  // below the row, above the next
    g.s.run("click\nwait 10");
    EXPECT_TRUE(g.messageRowBlank());
    g.pointAt(textEnd - 1, middle);
    g.s.run("click");
    EXPECT_TRUE(number == 1 ? g.showsVerdict("Одговор је тачан!")
                            : g.showsVerdict("Погрешили сте! " + g.correctLine()));
    expectAnswersInactive(g, g.answers(number), id);
    g.click(15);
  }
  // Between the button and the text counts too.
  const ButtonBox b = boxOf(g.correctButton());
  g.pointAt(textLeft - 5, b.y + b.h / 2);
  g.s.run("click");
  EXPECT_TRUE(g.showsVerdict("Одговор је тачан!"));
}

// A number that gets narrower in pixels (10 after 9, 110 after 99) leaves no
// trace of the old digits: the field is as a fresh drawing of the new number.
TEST(Game, CountersAreRedrawnOnAClearedField) {
  auto expectField = [](Game& g, const panel::CounterField& f, const std::string& number) {
    KitFixture fresh;
    const int y1 = panelTop + f.y1, y2 = panelTop + f.y2;
    display::fillBox(fresh.screen(), f.x1, y1, f.x2, y2, 4);
    ui::drawText(fresh.screen(), fresh.kit, ui::textOpaque, number, f.textX, panelTop + f.textY, 15, 4);
    EXPECT_EQ(region(g.s.screen(), f.x1, y1, f.x2, y2), region(fresh.screen(), f.x1, y1, f.x2, y2)) << number;
  };
  Game g;
  // 39 + 39 + 21 seconds make 99, 11 more 110; all answers right.
  const int seconds[] = {39, 39, 21, 11, 0, 0, 0, 0, 0, 0};
  for (size_t q = 0; q < std::size(seconds); ++q) {
    if (q > 0) g.click(15);
    g.answerAfter(seconds[q], g.correctButton());
    g.park();
    if (q == 2) expectField(g, panel::timeField, " 99");
    if (q == 3) expectField(g, panel::timeField, "110");
    if (q == 8) expectField(g, panel::correctField, " 9");
  }
  expectField(g, panel::correctField, "10");
}

}  // namespace
}  // namespace kvz::test
