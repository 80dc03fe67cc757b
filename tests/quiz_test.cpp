// The question bank, the dictionary, the choice of questions and the score.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/headless/headless_platform.h"
#include "quiz/bank.h"
#include "formats/dictionary.h"
#include "quiz/selection.h"
#include "quiz/summary.h"

namespace kvz {
namespace {

std::vector<uint8_t> file(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Bank, SeparatorsGroupsAndTrailingRecords) {
  QuestionBank b;
  quiz::loadQuestionBank(b, file("\x02q1\r\n\x02q2\r\n**\r\n**\r\n\x02q3\r\n** \r\n**\r\n\x02tail\r\n"));
  EXPECT_EQ(b.questionCount, 5);
  EXPECT_EQ(b.groupCount, 3);
  EXPECT_EQ(b.groupEnds[1], 2);
  EXPECT_EQ(b.groupEnds[2], 2);  // an empty group
  EXPECT_EQ(b.groupEnds[3], 4);  // "** " is a record
  EXPECT_EQ(b.questionTexts[4], "** ");
  EXPECT_EQ(b.questionTexts[5], "\x02tail");  // behind the last separator, in no group
}

TEST(Bank, DecodingSplitsFieldsAndExpandsThem) {
  DecodedQuestion q = quiz::decodeQuestion("\x02Q\001A\001B");
  EXPECT_EQ(q.answerCount, 2);
  EXPECT_EQ(q.fields[1], "Q");
  EXPECT_EQ(q.fields[2], "A");
  EXPECT_EQ(q.fields[3], "B");
  q = quiz::decodeQuestion("\x04Q\001A\x01\001C");
  EXPECT_EQ(q.fields[3], "");  // two separators in a row
  EXPECT_EQ(q.fields[4], "C");
  EXPECT_EQ(q.fields[5], "");  // fewer fields than answers
  q = quiz::decodeQuestion("\x03zim\xae\x01\x83\xad\x01\xf9\x01\xfc");
  EXPECT_EQ(q.fields[1], "zimna ");
  EXPECT_EQ(q.fields[2], "\x83\xad");  // not codes: passed through
  EXPECT_EQ(q.fields[3], "sa");
  EXPECT_EQ(q.fields[4], "sa");
  EXPECT_EQ(quiz::decodeQuestion("\x02\x01\x01").fields[1], "");
}

TEST(Dictionary, HasItsEntriesInOrderAndNeverProducesACode) {
  ASSERT_EQ(textDictionary.size(), 108u);
  EXPECT_EQ(textDictionary.front().code, 129);
  EXPECT_EQ(textDictionary.back().code, 254);
  std::set<int> codes;
  for (const auto& e : textDictionary) {
    codes.insert(e.code);
    for (char c : e.text) EXPECT_EQ(expandText(std::string(1, c)), std::string(1, c)) << int(e.code);
  }
  EXPECT_EQ(codes.size(), 108u);
  EXPECT_EQ(expandText("\x8a"), "{\xbbta ");
  EXPECT_EQ(expandText("\xb6"), "m\255a ");
}

struct SelectionFixture {
  explicit SelectionFixture(std::vector<int> sizes) : device(platform) {
    int count = 0;
    for (size_t g = 0; g < sizes.size(); ++g) {
      count += sizes[g];
      bank.groupEnds[g + 1] = count;
    }
    bank.questionCount = count;
    bank.groupCount = static_cast<int>(sizes.size());
    platform::seedRandom(device, 1234.5f);
    quiz::initQuestionOrder(device, bank, sel);
  }
  std::vector<int> play() {
    quiz::advanceGameCycle(device, bank, sel);
    quiz::selectGameQuestions(device, bank, sel, sel.gamesPlayed);
    return {sel.gameQuestions.begin() + 1, sel.gameQuestions.end()};
  }
  headless::HeadlessPlatform platform{headless::Script{}};
  Device device;
  QuestionBank bank;
  QuestionSelection sel;
};

TEST(Selection, AFullCycleAsksEveryRecordOnceAndGroupsStayApart) {
  SelectionFixture f({60, 30, 75, 60, 60, 15, 3});
  std::multiset<int> asked;
  for (int game = 1; game <= 15; ++game) {
    const std::vector<int> q = f.play();
    EXPECT_EQ(f.sel.gamesPlayed, game);
    std::vector<int> perGroup(8, 0);
    for (int slot : q) {
      asked.insert(slot);
      int g = 1;
      while (slot > f.bank.groupEnds[g]) ++g;
      ++perGroup[g];
    }
    EXPECT_EQ(perGroup, (std::vector<int>{0, 4, 2, 5, 4, 4, 1, 0}));
  }
  EXPECT_EQ(asked.size(), 300u);
  EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 300u);  // each once, none from group 7
  for (int i = 1; i <= 303; ++i) {  // the order stays a permutation inside every group
    int g = 1;
    while (i > f.bank.groupEnds[g]) ++g;
    const int start = g == 1 ? 1 : f.bank.groupEnds[g - 1] + 1;
    EXPECT_GE(f.sel.questionOrder[i], start);
    EXPECT_LE(f.sel.questionOrder[i], f.bank.groupEnds[g]);
  }
}

TEST(Selection, GameSixteenStartsANewCycleFromAFreshOrder) {
  SelectionFixture f({60, 30, 75, 60, 60, 15});
  const auto orderBefore = f.sel.questionOrder;
  for (int game = 1; game <= 15; ++game) f.play();
  EXPECT_EQ(f.sel.questionOrder, orderBefore);
  f.play();
  EXPECT_EQ(f.sel.gamesPlayed, 1);
  EXPECT_NE(f.sel.questionOrder, orderBefore);
}

TEST(Selection, BlocksComeFromTheirPositionsAndAGroupOfOneStays) {
  SelectionFixture f({70, 1, 75, 60, 60, 15});
  EXPECT_EQ(f.sel.questionOrder[71], 71);  // a group of one is never moved
  quiz::advanceGameCycle(f.device, f.bank, f.sel);
  std::vector<int> expected;
  for (int i : {1, 2, 3, 4, 71, 72}) expected.push_back(f.sel.questionOrder[i]);
  quiz::selectGameQuestions(f.device, f.bank, f.sel, 1);
  std::vector<int> got(f.sel.gameQuestions.begin() + 1, f.sel.gameQuestions.end());
  for (int slot : expected) EXPECT_NE(std::find(got.begin(), got.end(), slot), got.end()) << slot;
}

TEST(Score, WorkedExamples) {
  struct Case {
    int correct, misses, opanci, timeUsed, timePoints, total;
  };
  const Case cases[] = {
      {20, 0, 2, 300, 25, 135},  // unspent 500 over 20
      {17, 3, 1, 310, 24, 114},  // 24.5 goes to the even 24
      {0, 6, 0, 120, 0, 0},      // no correct answer, no time points
      {3, 6, 0, 200, 18, 33},    // 160 / 9 = 17.8
      {20, 0, 2, 0, 40, 150},    // every answer within the first second
      {13, 7, 0, 500, 15, 80},   // 300 / 20 = 15
      {19, 1, 2, 230, 28, 133},  // 570 / 20 = 28.5 goes to 28
      {18, 2, 1, 190, 30, 125},  // 610 / 20 = 30.5 goes to 30
      {19, 1, 2, 250, 28, 133},  // 550 / 20 = 27.5 goes to 28
  };
  for (const Case& c : cases) {
    const quiz::Score s = quiz::computeScore(c.correct, c.misses, c.opanci, c.timeUsed);
    EXPECT_EQ(s.timePoints, c.timePoints) << c.correct << " " << c.timeUsed;
    EXPECT_EQ(s.total, c.total) << c.correct << " " << c.timeUsed;
  }
}

// A bank that holds together, with records that can be spoiled one by one.
std::string playableBank() {
  std::string bank;
  for (int size : {60, 30, 75, 60, 60, 15}) {
    for (int i = 0; i < size; ++i) bank += "\x03Q\001A\001B\001C\r\n";
    bank += "**\r\n";
  }
  return bank;
}

TEST(Bank, OnlyABankThatHoldsTogetherIsPlayable) {
  QuestionBank b;
  quiz::loadQuestionBank(b, file(playableBank()));
  EXPECT_TRUE(quiz::bankIsPlayable(b));
  const std::pair<std::string, std::string> spoilers[] = {
      {"\x03Q\001A\001B\001C\r\n", "\x05Q\001A\001B\001C\r\n"},            // five answers
      {"\x03Q\001A\001B\001C\r\n", "\x01Q\001A\r\n"},                      // one answer
      {"\x03Q\001A\001B\001C\r\n", "\r\n"},                                // an empty record
      {"\x03Q\001A\001B\001C\r\n", "\x04Q\001A\001B\001C\001D\001E\r\n"},  // six fields
  };
  for (const auto& [from, to] : spoilers) {
    std::string text = playableBank();
    text.replace(text.find(from), from.size(), to);
    quiz::loadQuestionBank(b, file(text));
    EXPECT_FALSE(quiz::bankIsPlayable(b)) << to;
  }
  std::string small = playableBank();
  small.erase(0, small.find("\r\n") + 2);  // group 1 one record short
  quiz::loadQuestionBank(b, file(small));
  EXPECT_FALSE(quiz::bankIsPlayable(b));
  std::string many = playableBank() + "**\r\n**\r\n";  // eight separators
  quiz::loadQuestionBank(b, file(many));
  EXPECT_FALSE(quiz::bankIsPlayable(b));
  std::string huge = playableBank();
  for (int i = 0; i < 501; ++i) huge += "\x02Q\001A\001B\r\n";  // 800 records exceeded
  quiz::loadQuestionBank(b, file(huge));
  EXPECT_FALSE(quiz::bankIsPlayable(b));
  EXPECT_LE(b.groupCount, 7);
}

}  // namespace
}  // namespace kvz
