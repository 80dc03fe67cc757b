// The ranking screen: the list, the name question after a qualifying game,
// the name field, and the list kept across runs.
#include <gtest/gtest.h>

#include <memory>

#include <optional>

#include "ranking/ranking.h"
#include "ranking/ranking_screen.h"
#include "support/kit_fixture.h"
#include "support/ranking_lists.h"
#include "support/session.h"
#include "ui/buttons.h"
#include "ui/events.h"
#include "ui/font.h"

namespace kvz {
namespace {

using test::Session;
using test::showsText;

const std::string question = "@\200elite li da upi{\273ete svoje im\255e?";
const std::string noData = "Nem\255a podataka";
const std::string wideD = "D\x84";  // a wide letter with its continuation byte

using test::entry;
// A list of n entries with points start, start - 1, ...
Ranking descending(int n, int start) {
  Ranking r;
  for (int k = 1; k <= n; ++k) r.rankingLines[++r.rankingCount] = entry("Igra~" + std::to_string(k), start - k + 1);
  return r;
}

using test::fileOf;

// Whether the software pointer is drawn where the kit says it is.
bool pointerShown(const Screen& screen, const Kit& kit) {
  Screen copy = screen;
  ui::drawText(copy, kit, ui::textTransparent, "\x9c\x9d", kit.pointerX, kit.pointerY, 0, 0);
  ui::drawText(copy, kit, ui::textTransparent, "\x9e\x9f", kit.pointerX, kit.pointerY, 15, 0);
  return copy.pixels == screen.pixels;
}

bool rowShown(const Screen& screen, const Kit& kit, int row, const std::string& left, const std::string& points) {
  const int y = 80 + 15 * (row - 1);
  return showsText(screen, kit, left, 130, y, 0, 7) && showsText(screen, kit, points, 362, y, 0, 7);
}

// Button centres: yes, no, exit.
constexpr int yesX = 340, noX = 375, exitX = 439, buttonsY = 431;

// The screen called directly, as the menu calls it, on a grey play area.
struct ScreenFixture : test::KitFixture {
  ScreenFixture() {
    display::fillBox(screen(), 5, 46, 634, 474, 7);
    kit.pointerX = kit.pointerWantX = plannedX;
    kit.pointerY = kit.pointerWantY = plannedY;
    ui::savePointerBackground(*device, kit);
    ui::drawPointer(*device, kit);
  }
  // A motion that brings the pointer to (x, y) once the commands before it have run.
  std::string to(int x, int y) {
    const std::string m = "move " + std::to_string(x - plannedX) + " " + std::to_string(y - plannedY) + "\n";
    plannedX = x;
    plannedY = y;
    return m;
  }
  std::string clickAt(int x, int y) { return to(x, y) + "click\n"; }
  // Runs the screen on the commands: true when it returned, false when they
  // ran out first (the screen is then left as it was at that moment).
  bool show(const std::string& commands) {
    feed(commands);
    try {
      ranking::showRankingScreen(*device, kit, list, gameScore, state, files.path());
      return true;
    } catch (const WindowClosed&) {
      return false;
    }
  }
  int plannedX = 300, plannedY = 300;
  test::DataDir files;  // where a name entered is saved
  Ranking list;
  int gameScore = 0;
  ranking::RankingScreenState state;
};

TEST(RankingScreen, DrawsNothingWithoutAResultOrTheListButton) {
  ScreenFixture f;
  f.list = descending(3, 50);
  const Screen before = f.screen();
  EXPECT_TRUE(f.show(""));
  EXPECT_EQ(f.screen().pixels, before.pixels);
}

TEST(RankingScreen, FromTheMenuOnlyTheExitButtonWorks) {
  ScreenFixture f;
  f.list = descending(3, 50);
  f.state.rankingFromMenu = true;
  std::string commands = f.clickAt(yesX, buttonsY);
  commands += f.clickAt(noX, buttonsY) + "key d\nkey n\n";
  commands += f.clickAt(exitX, buttonsY);
  ASSERT_TRUE(f.show(commands));
  EXPECT_EQ(f.platform->commandsLeft(), 0u);  // it returned only at the exit button
  EXPECT_TRUE(showsText(f.screen(), f.kit, "KVIZORANG", 225, 62, 0, 7));
  EXPECT_TRUE(rowShown(f.screen(), f.kit, 3, " 3. Igra~3", " 48"));
  EXPECT_FALSE(showsText(f.screen(), f.kit, question, 130, 403, 0, 7));
  // The visit is over: called again without a result the screen draws nothing.
  const Screen left = f.screen();
  EXPECT_TRUE(f.show(""));
  EXPECT_EQ(f.screen().pixels, left.pixels);
}

TEST(RankingScreen, AHandMadeNameTooLongForTheRowEndsBeforeThePoints) {
  ScreenFixture f;
  f.list.rankingLines[++f.list.rankingCount] = entry(std::string(150, 'M'), 77);  // wide letters, cut whole
  f.list.rankingLines[++f.list.rankingCount] = entry(std::string(150, 'a'), 66);
  f.state.rankingFromMenu = true;
  EXPECT_FALSE(f.show(""));
  for (int row = 1; row <= 2; ++row) {
    const int y = 80 + 15 * (row - 1);
    EXPECT_TRUE(showsText(f.screen(), f.kit, row == 1 ? " 77" : " 66", 362, y, 0, 7)) << row;
    for (int x = 358; x < 362; ++x)
      for (int dy = 0; dy < 14; ++dy) EXPECT_EQ(f.screen().at(x, y + dy), 7) << row << ": " << x;
  }
}

// A result for an empty list.
struct FirstResult : ScreenFixture {
  FirstResult() { gameScore = 45; }
};

TEST(RankingScreen, AnEmptyListSaysSoAndAsksForTheName) {
  FirstResult f;
  EXPECT_FALSE(f.show(""));  // waiting at the question
  EXPECT_TRUE(showsText(f.screen(), f.kit, noData, 205, 180, 0, 7));
  EXPECT_TRUE(showsText(f.screen(), f.kit, question, 130, 403, 0, 7));
  EXPECT_TRUE(showsText(f.screen(), f.kit, "NE", 366, 425, 0, 7));
  EXPECT_TRUE(pointerShown(f.screen(), f.kit));
}

// The motion made while the name is typed shows neither then nor after.
TEST(RankingScreen, WhileTheNameIsTypedThePointerIsHiddenAndStill) {
  FirstResult typing;
  EXPECT_FALSE(typing.show(typing.clickAt(yesX, buttonsY) + "move 40 -200\ntype Ana\n"));
  EXPECT_FALSE(pointerShown(typing.screen(), typing.kit));
  FirstResult still, moved;
  EXPECT_FALSE(still.show(still.clickAt(yesX, buttonsY) + "type Ana\nkey enter\n"));
  EXPECT_FALSE(moved.show(moved.clickAt(yesX, buttonsY) + "move 40 -200\ntype Ana\nkey enter\n"));
  EXPECT_TRUE(pointerShown(moved.screen(), moved.kit));
  EXPECT_EQ(moved.screen().pixels, still.screen().pixels) << "the pointer followed the motion made while typing";
}

TEST(RankingScreen, TheFirstNameTakesTheMessagesPlaceAndTheQuestionGoes) {
  FirstResult g;
  EXPECT_FALSE(g.show(g.clickAt(yesX, buttonsY) + "type Ana\nkey enter\n"));  // waiting for the exit
  Ranking saved;
  saved.rankingLines[++saved.rankingCount] = entry("Ana", 45);
  EXPECT_EQ(g.files.read("lista.dat"), fileOf(saved));
  EXPECT_EQ(g.gameScore, 0);  // spent: what the menu hands the next screen
  EXPECT_FALSE(showsText(g.screen(), g.kit, noData, 205, 180, 0, 7));
  EXPECT_TRUE(rowShown(g.screen(), g.kit, 1, " 1. Ana", " 45"));
  // The question, the name field and the yes and no buttons are gone; the pointer is back.
  const int px = g.kit.pointerX, py = g.kit.pointerY;
  for (int y = 400; y <= 445; ++y)
    for (int x = 130; x <= 395; ++x) {
      const bool underPointer = x >= px && x <= px + 11 && y >= py && y <= py + 14;
      if (!underPointer && g.screen().at(x, y) != 7) FAIL() << x << "," << y;
    }
  EXPECT_TRUE(showsText(g.screen(), g.kit, "IZLAZ", 416, 425, 0, 7));
  EXPECT_TRUE(pointerShown(g.screen(), g.kit));
}

TEST(RankingScreen, ExitAtTheQuestionLeavesAtOnceAndNoWaitsForExit) {
  ScreenFixture f;
  f.list = descending(3, 50);
  f.gameScore = 45;
  ASSERT_TRUE(f.show(f.clickAt(exitX, buttonsY)));
  EXPECT_EQ(f.list.rankingCount, 3);

  ScreenFixture g;
  g.list = descending(3, 50);
  g.gameScore = 45;
  EXPECT_FALSE(g.show(g.clickAt(noX, buttonsY)));
  EXPECT_FALSE(showsText(g.screen(), g.kit, question, 130, 403, 0, 7));
  EXPECT_FALSE(showsText(g.screen(), g.kit, "NE", 366, 425, 0, 7));
  ScreenFixture h;
  h.list = descending(3, 50);
  h.gameScore = 45;
  std::string commands = h.clickAt(noX, buttonsY);
  commands += h.clickAt(exitX, buttonsY);
  ASSERT_TRUE(h.show(commands));
  EXPECT_EQ(h.list.rankingCount, 3);
  EXPECT_EQ(h.gameScore, 0);
}

// At the name question Д and Н (the Latin d and n, small or capital) press
// ДА and НЕ, Escape ИЗЛАЗ; Tab visits the three in order. The exit alone
// takes Enter, Space and Escape wherever the pointer is.
TEST(RankingScreen, KeysAnswerTheQuestionAndLeave) {
  auto offered = [] {
    auto f = std::make_unique<ScreenFixture>();
    f->list = descending(3, 50);
    f->gameScore = 45;
    return f;
  };
  for (const char* key : {"d", "D"}) {
    auto f = offered();
    EXPECT_FALSE(f->show(std::string("key ") + key + "\nwait 10\ntype x\nkey enter\n")) << key;
    Ranking saved;  // the name goes into the list on disk, here none yet
    saved.rankingLines[++saved.rankingCount] = entry("x", 45);
    EXPECT_EQ(f->files.read("lista.dat"), fileOf(saved)) << key;
  }
  for (const char* leave : {"enter", "space", "esc"}) {
    auto f = offered();
    ASSERT_TRUE(f->show(std::string("key N\nwait 10\nkey ") + leave + "\nwait 10\n")) << leave;
    EXPECT_EQ(f->list.rankingCount, 3);
  }
  auto esc = offered();
  ASSERT_TRUE(esc->show("key esc\nwait 10\n"));
  EXPECT_EQ(esc->gameScore, 45) << "Escape at the question leaves at once, the list unchanged";
  auto tab = offered();  // round the three to ИЗЛАЗ, which leaves at once
  ASSERT_TRUE(tab->show("key tab\nkey tab\nkey tab\nkey tab\nshifttab\nkey enter\nwait 10\n"));
  auto tabNo = offered();
  EXPECT_FALSE(tabNo->show("key tab\nkey tab\nkey enter\nwait 10\n"));
  EXPECT_FALSE(showsText(tabNo->screen(), tabNo->kit, question, 130, 403, 0, 7)) << "НЕ takes the question away";
}

// The name field alone, at the place the ranking screen gives it.
struct NameFixture : test::KitFixture {
  std::optional<std::string> name(const std::string& commands, int letterLimit = 22) {
    feed(commands);
    try {
      std::string typed;
      return ranking::editPlayerName(*device, kit, 135, 425, letterLimit, 0, 7, typed);
    } catch (const WindowClosed&) {
      return std::nullopt;
    }
  }
  bool shows(const std::string& text) { return showsText(screen(), kit, text, 135, 425, 0, 7); }
};

TEST(NameField, WhatTheKeysMake) {
  const std::string twenty(20, 'a');
  struct Case {
    const char* what;
    std::string commands;
    int limit;
    std::string expected;
  };
  const Case cases[] = {
      {"blanks around are dropped, blanks inside kept", "type   A na  \nkey enter", 22, "A na"},
      {"Enter on an empty or blank field is ignored", "key enter\ntype    \nkey enter\ntype b\nkey enter", 22, "b"},
      {"a left click confirms like Enter", "type Ana\nclick", 22, "Ana"},
      {"other keys are ignored", "type A\nkey left\nkey f1\nkey tab\nkey esc\nkey home\ntype B\nkey enter", 22, "AB"},
      {"twenty ordinary letters fill the width", "type " + twenty + "bc\nkey enter", 22, twenty},
      {"a deletion makes room again", "type " + twenty + "b\nkey backspace\ntype z\nkey enter", 22,
       twenty.substr(1) + "z"},
      {"thirteen wide letters fill the width", "type DDDDDDDDDDDDDDD\nkey enter", 22,
       [] {
         std::string s;
         for (int i = 0; i < 13; ++i) s += "D\x84";
         return s;
       }()},
      {"Backspace takes a wide letter with its continuation byte", "type aD\nkey backspace\ntype b\nkey enter", 22,
       "ab"},
      {"Delete acts like Backspace", "type ab\nkey delete\nkey enter", 22, "a"},
      {"Backspace on an empty field", "key backspace\ntype x\nkey enter", 22, "x"},
      {"the letter limit", "type abcd\nkey enter", 3, "abc"},
      {"a wide letter raises the letter limit", "type Dabc\nkey enter", 3, wideD + "ab"},
      {"deleting it lowers the limit again", "type D\nkey backspace\ntype abcd\nkey enter", 3, "abc"},
  };
  for (const Case& c : cases) {
    NameFixture f;
    EXPECT_EQ(f.name(c.commands, c.limit), c.expected) << c.what;
  }
}

// On a Latin layout lj, nj and dž typed one after the other make one letter,
// which one Backspace takes away; the runner's plain keys (a PC keyboard)
// and a Cyrillic л before j do not join. A paste types its text through the
// same rules, up to the field's limit, leaving out what the encoding lacks.
TEST(NameField, LatinDigraphsAndPaste) {
  const std::string twenty(20, 'a');
  const std::string lj = "q\xb1", Lj = "Q\x91", nj = "w\xb7", Nj = "W\x97";
  struct Case {
    const char* what;
    std::string commands;
    std::string expected;
  };
  const Case cases[] = {
      {"small, capital and all-capital digraphs", "typelatin lj nj dž Lj LJ Nj NJ Dž DŽ",
       lj + " " + nj + " x " + Lj + " " + Lj + " " + Nj + " " + Nj + " X X"},
      {"a small second letter after a capital only", "typelatin lJ nJ dŽ", "lJ nJ d@\x80"},
      {"a name as Serbians write it", "typelatin Ljuba Džajić", Lj + "uba Xaji}"},
      {"the runner's PC keys stay two letters", "type lj", "lj"},
      {"one Backspace takes the joined letter", "typelatin alj\nkey backspace\ntypelatin b", "ab"},
      {"a deletion between keeps them apart", "typelatin nx\nkey backspace\ntypelatin j", "nj"},
      {"a join in a full field", "typelatin " + twenty.substr(1) + "lj", twenty.substr(1) + lj},
      {"paste through the same rules", "paste Ljuba Džajić", Lj + "uba Xaji}"},
      {"paste of Cyrillic text", "paste Жика Љуба", "@\x80ika " + Lj + "uba"},
      {"Cyrillic л and a Latin j stay apart", "paste лj", "lj"},
      {"what the encoding lacks is left out", "paste Añ€b\tc", "Abc"},
      {"a paste stops at the limit", "paste " + twenty + "bcd", twenty},
      {"a paste joins with the letter typed before", "typelatin a n\npaste ja", "a " + nj + "a"},
  };
  for (const Case& c : cases) {
    NameFixture f;
    EXPECT_EQ(f.name(c.commands + "\nkey enter"), c.expected) << c.what;
  }
  NameFixture shown;
  EXPECT_FALSE(shown.name("typelatin Lj\npaste a"));
  EXPECT_TRUE(shown.shows(Lj + "a_  "));
}

TEST(NameField, CursorMark) {
  NameFixture f;
  EXPECT_FALSE(f.name("type Ab"));
  EXPECT_TRUE(f.shows("Ab_  "));
  NameFixture wide;
  EXPECT_FALSE(wide.name("type aD"));
  EXPECT_TRUE(wide.shows("a" + wideD + "_  "));
  NameFixture deleted;
  EXPECT_FALSE(deleted.name("type aD\nkey backspace"));
  EXPECT_TRUE(deleted.shows("a_  "));
  NameFixture limit;  // at the letter limit: no underscore
  EXPECT_FALSE(limit.name("type abc", 3));
  EXPECT_TRUE(limit.shows("abc  "));
  // Width used above 175: no mark at all, so the cells after the text keep the old blanks.
  const std::string twenty(20, 'a');
  NameFixture full;
  EXPECT_FALSE(full.name("type " + twenty));
  EXPECT_TRUE(full.shows(twenty));
  EXPECT_FALSE(full.shows(twenty + "_"));
  NameFixture back;
  EXPECT_FALSE(back.name("type " + twenty + "x\nkey backspace"));
  EXPECT_TRUE(back.shows(twenty.substr(1) + "_  "));
}

// Through the whole program.

void goTo(Session& s, int x, int y) {
  s.run("move " + std::to_string(x - s.kit().pointerX) + " " + std::to_string(y - s.kit().pointerY));
  ASSERT_EQ(s.kit().pointerX, x);
  ASSERT_EQ(s.kit().pointerY, y);
}

void clickAt(Session& s, int x, int y) {
  goTo(s, x, y);
  s.run("click");
}

constexpr int listButtonX = 145, endButtonX = 320, menuY = 25;

// Plays one game from the menu without letting a second of the meter pass: 'r' answers a
// question right, 'w' wrong; the pattern ends after 20 answers or the sixth
// miss. Returns the game's points as the summary shows them.
int playGame(Session& s, const std::string& pattern) {
  clickAt(s, 35, menuY);
  int misses = 0;
  for (char answer : pattern) {
    const int correct = s.program().quiz.correctSlot + 9;
    const int button = answer == 'r' ? correct : correct == 11 ? 12 : 11;
    misses += answer == 'w';
    clickAt(s, 35, 186 + 32 * (button - 11) + 11);
    if (misses == 6)
      clickAt(s, 137, 407);  // the barefoot button
    else
      clickAt(s, 553, 411), s.run("wait 300");  // next question, then past the double-click time
  }
  const int points = test::summaryTotal(s);
  clickAt(s, 137, 407);  // leave the summary
  s.run("wait 10");      // the menu may still hold the list button pushed in
  return points;
}

void quit(Session& s) {
  clickAt(s, endButtonX, menuY);
  s.run("wait 2100\nkey enter");
  ASSERT_TRUE(s.ended());
}

TEST(RankingAfterGame, QualifyingGameTakesTheNameAndTheListSurvivesARestart) {
  std::string saved;
  {
    Session s;
    ASSERT_EQ(playGame(s, "rwwwwww"), 45);  // 5 + 0 opanci + 40 seconds unspent per question
    goTo(s, yesX, buttonsY);                // off the question's text
    EXPECT_TRUE(showsText(s.screen(), s.kit(), question, 130, 403, 0, 7));
    s.run("click");
    s.run("type Dana\nclick");  // a wide letter; the click confirms
    EXPECT_TRUE(rowShown(s.screen(), s.kit(), 1, " 1. " + wideD + "ana", " 45"));
    clickAt(s, exitX, buttonsY);
    EXPECT_FALSE(showsText(s.screen(), s.kit(), "KVIZORANG", 225, 62, 0, 7));  // back in the menu
    quit(s);
    saved = s.dir().read("lista.dat");
    Ranking dana;
    dana.rankingLines[++dana.rankingCount] = entry(wideD + "ana", 45);
    EXPECT_EQ(saved, fileOf(dana));
  }
  Session s("", [&](test::DataDir& d) { d.write("lista.dat", saved); });
  clickAt(s, listButtonX, menuY);
  EXPECT_TRUE(rowShown(s.screen(), s.kit(), 1, " 1. " + wideD + "ana", " 45"));
  EXPECT_FALSE(showsText(s.screen(), s.kit(), question, 130, 403, 0, 7));
}

TEST(RankingAfterGame, NoOfferBelowAFullListOrWithNoPoints) {
  const Ranking full = descending(20, 24);  // the 20th entry has 5 points
  for (const std::string& file : {fileOf(full), std::string()}) {
    Session s("", [&](test::DataDir& d) { d.write("lista.dat", file); });
    ASSERT_EQ(playGame(s, "wwwwww"), 0);
    EXPECT_FALSE(showsText(s.screen(), s.kit(), "KVIZORANG", 225, 62, 0, 7));
    // Still open, the question is put again after every screen; with these
    // points it is answered no again, so only the flag shows it.
    EXPECT_TRUE(s.program().shell.gameJustEnded);
    // The list button afterwards shows the list without the question.
    clickAt(s, listButtonX, menuY);
    EXPECT_TRUE(showsText(s.screen(), s.kit(), "KVIZORANG", 225, 62, 0, 7));
    EXPECT_FALSE(showsText(s.screen(), s.kit(), question, 130, 403, 0, 7));
    clickAt(s, exitX, buttonsY);
    quit(s);
    EXPECT_EQ(s.dir().read("lista.dat"), file);
  }
}

TEST(RankingAfterGame, EqualToTheTwentiethEntryTakesItsPlaceBelowTheEquals) {
  Ranking full = descending(18, 77);  // 77 .. 60
  full.rankingLines[++full.rankingCount] = entry("Prvi", 45);
  full.rankingLines[++full.rankingCount] = entry("Drugi", 45);
  Session s("", [&](test::DataDir& d) { d.write("lista.dat", fileOf(full)); });
  ASSERT_EQ(playGame(s, "rwwwwww"), 45);
  clickAt(s, yesX, buttonsY);
  s.run("type Novi\nkey enter");
  EXPECT_TRUE(rowShown(s.screen(), s.kit(), 19, "19. Prvi", " 45"));
  EXPECT_TRUE(rowShown(s.screen(), s.kit(), 20, "20. Novi", " 45"));
  clickAt(s, exitX, buttonsY);
  quit(s);
  full.rankingLines[20] = entry("Novi", 45);  // Drugi dropped
  EXPECT_EQ(s.dir().read("lista.dat"), fileOf(full));
}

TEST(RankingFromMenu, ListButtonShowsAFullListWithItsNumberForms) {
  Ranking full;
  for (int k = 1; k <= 20; ++k) full.rankingLines[++full.rankingCount] = entry("Ime" + std::to_string(k), 150 - 7 * k);
  full.rankingLines[3] = entry("Zorana Ivanovi}", 123);
  full.rankingLines[20] = entry("Mi", 7);
  Session s("", [&](test::DataDir& d) { d.write("lista.dat", fileOf(full)); });
  clickAt(s, listButtonX, menuY);
  EXPECT_TRUE(rowShown(s.screen(), s.kit(), 1, " 1. Ime1", "143"));
  EXPECT_TRUE(rowShown(s.screen(), s.kit(), 3, " 3. Zorana Ivanovi}", "123"));
  EXPECT_TRUE(rowShown(s.screen(), s.kit(), 9, " 9. Ime9", " 87"));
  EXPECT_TRUE(rowShown(s.screen(), s.kit(), 10, "10. Ime10", " 80"));
  EXPECT_TRUE(rowShown(s.screen(), s.kit(), 20, "20. Mi", "  7"));  // the last row, at y = 365
  EXPECT_FALSE(showsText(s.screen(), s.kit(), question, 130, 403, 0, 7));
  EXPECT_FALSE(showsText(s.screen(), s.kit(), noData, 205, 180, 0, 7));
  clickAt(s, yesX, buttonsY);  // only the exit button works here
  EXPECT_TRUE(showsText(s.screen(), s.kit(), "KVIZORANG", 225, 62, 0, 7));
  clickAt(s, exitX, buttonsY);
  EXPECT_FALSE(showsText(s.screen(), s.kit(), "KVIZORANG", 225, 62, 0, 7));
}

}  // namespace
}  // namespace kvz
