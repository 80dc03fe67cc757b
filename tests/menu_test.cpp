// The title screen and the main menu at the level of whole screens: what is
// drawn, which pointer positions choose a button, Enter and the keyboard
// alone, the ranking offer after a game, the shutdown and window close.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "ranking/ranking.h"
#include "support/kit_fixture.h"
#include "support/ranking_lists.h"
#include "support/session.h"
#include "ui/buttons.h"
#include "ui/events.h"
#include "ui/font.h"

namespace kvz::test {
namespace {
namespace fs = std::filesystem;

ButtonBox boxOf(int id) {
  Kit k;
  ui::lookupButton(k, id);
  return k.buttonBox;
}

// The wait lets a reader take the motion even when the move lands on the
// wait point of a button held down.
void pointAt(Session& s, int x, int y) {
  s.run("move " + std::to_string(x - s.kit().pointerX) + " " + std::to_string(y - s.kit().pointerY) + "\nwait 10");
}
void clickAt(Session& s, int x, int y) {
  pointAt(s, x, y);
  s.run("click");
}
void clickOn(Session& s, int id) {
  const ButtonBox b = boxOf(id);
  clickAt(s, b.x + b.w / 2, b.y + b.h / 2);
}
// Over the strip but on no button, so that the pointer hides nothing checked.
void park(Session& s) { pointAt(s, 450, 20); }

// Button id as the kit draws it: 'N' normal, 'I' inactive, 'P' pushed in.
bool drawnAs(const Screen& screen, int id, char look) {
  KitFixture f;
  f.screen() = screen;
  ui::drawButton(*f.device, f.kit, id, look == 'I' ? 1 : 0, 7);
  if (look == 'P') {
    f.feed("wait 10");
    ui::showButtonPressed(*f.device, f.kit, id);
  }
  const ButtonBox b = f.kit.buttonBox;
  return region(f.screen(), b.x, b.y, b.x + b.w, b.y + b.h) == region(screen, b.x, b.y, b.x + b.w, b.y + b.h);
}

// The looks of the four menu buttons, e.g. "NNNN" on the title screen.
std::string menuLooks(Session& s) {
  park(s);
  std::string looks;
  for (int id = 1; id <= 4; ++id) {
    char found = '?';
    for (char look : {'N', 'I', 'P'})
      if (drawnAs(s.screen(), id, look)) found = look;
    looks += found;
  }
  return looks;
}

// The looks while the screen of button id is open.
std::string chosen(int id) {
  std::string looks = "III";
  return looks.insert(id - 1, 1, 'P');
}

bool plainGrey(const Screen& screen, int x1, int y1, int x2, int y2) {
  for (const std::string& row : region(screen, x1, y1, x2, y2))
    if (row != std::string(row.size(), '7')) return false;
  return true;
}
bool playAreaPlain(const Screen& screen) { return plainGrey(screen, 5, 46, 634, 474); }

// Whether the ranking list's screen is up: its title over the rows.
bool showsTheList(Session& s) { return showsText(s.screen(), s.kit(), bytes("КВИЗОРАНГ"), 225, 62, 0, 7); }
// Whether a game is on: the first question's heading.
bool showsTheFirstQuestion(Session& s) { return showsText(s.screen(), s.kit(), bytes("ПИТАЊЕ БРОЈ 1"), 25, 71, 14, 4); }
// Whether the program has gone on to its end: the closing screen's first line.
bool showsTheClosingScreen(Session& s) {
  return showsText(s.screen(), s.kit(), bytes("Ако играте лото, не"), 210, 70, 15, 1);
}

// The screens the menu opens and the way back from each.
void breakOffGame(Session& s) { clickOn(s, 16); }
void leaveList(Session& s) { clickOn(s, 33); }
void leaveAbout(Session& s) { clickOn(s, 21); }

TEST(TitleScreen, FrameStripButtonsPictureAndPointer) {
  Session s;
  const Screen& screen = s.screen();
  for (int d : {2, 3}) {
    EXPECT_EQ(region(screen, d, d, 639 - d - 1, d)[0], std::string(639 - 2 * d, '8'));
    EXPECT_EQ(region(screen, d, 479 - d - 1, 639 - d - 1, 479 - d - 1)[0], std::string(639 - 2 * d, '8'));
    EXPECT_EQ(screen.at(d, 240), 8);
    EXPECT_EQ(screen.at(639 - d - 1, 240), 8);
  }
  EXPECT_EQ(screen.at(1, 1), 7);
  EXPECT_EQ(screen.at(4, 240), 7);
  EXPECT_EQ(screen.at(637, 478), 7);
  EXPECT_EQ(s.kit().pointerX, 50);
  EXPECT_EQ(s.kit().pointerY, 50);
  ImageBuffer picture(53000);
  ASSERT_TRUE(platform::loadPictureFile(s.dir().path(), "MERAC.IMG", picture));
  Screen expected;
  ASSERT_TRUE(display::putImage(expected, 155, 100, picture));
  const int w = picture.bytes[0] | picture.bytes[1] << 8, h = picture.bytes[2] | picture.bytes[3] << 8;
  ASSERT_GT(w * h, 0);
  EXPECT_EQ(region(screen, 155, 100, 155 + w - 1, 100 + h - 1), region(expected, 155, 100, 155 + w - 1, 100 + h - 1));
  EXPECT_EQ(region(screen, 11, 8, 521, 8)[0], std::string(511, '0'));  // the strip's edge
  EXPECT_EQ(menuLooks(s), "NNNN");
}

TEST(TitleScreen, PictureIsGoneAfterTheFirstChoice) {
  const std::pair<int, void (*)(Session&)> choices[] = {{1, breakOffGame}, {2, leaveList}, {3, leaveAbout}};
  for (const auto& [id, leave] : choices) {
    SCOPED_TRACE(id);
    Session s;
    clickOn(s, id);
    EXPECT_EQ(menuLooks(s), chosen(id));
    leave(s);
    EXPECT_EQ(menuLooks(s), "NNNN");
    EXPECT_TRUE(playAreaPlain(s.screen()));
    EXPECT_TRUE(plainGrey(s.screen(), 527, 5, 627, 45));  // the column right of the strip too
  }
}

TEST(Menu, OnlyAPointerStrictlyInsideAButtonChoosesIt) {
  for (int id = 1; id <= 4; ++id) {
    const ButtonBox b = boxOf(id);
    const int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const struct {
      int x, y;
      bool inside;
    } points[] = {{b.x, cy, false}, {b.x + 1, cy, true}, {b.x + b.w, cy, false}, {b.x + b.w - 1, cy, true},
                  {cx, b.y, false}, {cx, b.y + 1, true}, {cx, b.y + b.h, false}, {cx, b.y + b.h - 1, true}};
    for (const auto& p : points) {
      SCOPED_TRACE("button " + std::to_string(id) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
      Session s;
      clickAt(s, p.x, p.y);
      ASSERT_EQ(s.kit().pointerX, p.x);
      ASSERT_EQ(s.kit().pointerY, p.y);
      if (id == 4 && p.inside) {
        EXPECT_TRUE(showsTheClosingScreen(s));
        continue;
      }
      EXPECT_FALSE(showsTheClosingScreen(s));
      EXPECT_EQ(menuLooks(s), p.inside ? chosen(id) : "NNNN");
    }
  }
}

TEST(Menu, EnterActsAtThePointerAndOtherKeysDoNothing) {
  Session s;
  pointAt(s, 112, 25);  // between the first two buttons
  s.run("key enter");
  EXPECT_EQ(menuLooks(s), "NNNN");
  pointAt(s, 145, 25);
  s.run("key space\nkey esc\nkey f1\nkey up\nkey down\nkey L");
  EXPECT_EQ(menuLooks(s), "NNNN");
  pointAt(s, 145, 25);
  s.run("key enter");
  EXPECT_EQ(menuLooks(s), chosen(2));
  EXPECT_TRUE(showsTheList(s));
}

// Tab and Shift+Tab put the pointer on the four buttons in reading order,
// wrapping, and Enter presses the one it is on; the digits 1 to 4 press the
// buttons wherever the pointer is.
TEST(Menu, TabVisitsTheButtonsInOrderAndTheDigitsPressThem) {
  Session s;
  auto at = [&] { return ui::findButtonAtPointer(s.kit(), 1, 4); };
  for (int expected : {1, 2, 3, 4, 1}) {
    s.run("key tab");
    EXPECT_EQ(at(), expected);
  }
  for (int expected : {4, 3}) {
    s.run("shifttab");
    EXPECT_EQ(at(), expected);
  }
  const ButtonBox b = boxOf(3);
  EXPECT_EQ(s.kit().pointerX, b.x + b.w / 2);
  EXPECT_EQ(s.kit().pointerY, b.y + b.h / 2);
  s.run("key enter\nwait 10");
  EXPECT_EQ(menuLooks(s), chosen(3));
  s.run("key esc\nwait 10");
  EXPECT_EQ(menuLooks(s), "NNNN");
  s.run("key 2\nwait 10");
  EXPECT_EQ(menuLooks(s), chosen(2));
  s.run("key esc\nwait 10\nkey 3\nwait 10");
  EXPECT_EQ(menuLooks(s), chosen(3));
  s.run("key esc\nwait 10\nkey 1\nwait 10");
  EXPECT_TRUE(showsTheFirstQuestion(s));
  clickOn(s, 16);  // break the game off
  s.run("key 4\nwait 10");
  EXPECT_TRUE(showsTheClosingScreen(s));
}

std::string keys(const char* name, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += std::string("key ") + name + "\n";
  return out;
}

TEST(Menu, WithoutAMouseTheKeyboardDoesEverything) {
  Session s("nomouse");
  EXPECT_EQ(s.kit().mousePresent, 0);
  s.run("move 95 -25\nclick");  // neither moves nor clicks
  EXPECT_EQ(s.kit().pointerX, 50);
  EXPECT_EQ(s.kit().pointerY, 50);
  EXPECT_EQ(menuLooks(s), "NNNN");                                 // park does not move it either
  s.run(keys("right", 8) + keys("up", 3) + "key enter\nwait 10");  // (130, 20): the list
  EXPECT_TRUE(showsTheList(s));
  s.run(keys("right", 31) + keys("down", 41) + "key enter\nwait 10");  // (440, 430): its exit
  EXPECT_FALSE(showsTheList(s));
  s.run(keys("left", 39) + keys("up", 41) + "key enter\nwait 10");  // (50, 20): a game
  EXPECT_TRUE(showsTheFirstQuestion(s));
  s.run(keys("right", 51) + keys("down", 42) + "key enter\nwait 10");  // (560, 440): break off
  s.run(keys("left", 32) + keys("up", 42) + "key enter\nwait 10");     // (240, 20): about
  EXPECT_EQ(s.kit().pointerX, 240);
  s.run(keys("right", 31) + keys("down", 33) + "key enter\nwait 10");  // (550, 350): its exit
  EXPECT_TRUE(plainGrey(s.screen(), 5, 46, 634, 349));                 // down to the pointer
  s.run(keys("left", 23) + keys("up", 33) + "key enter\nwait 10");     // (320, 20): the end
  EXPECT_TRUE(showsTheClosingScreen(s));
  s.run("wait 2100\nkey enter");
  ASSERT_TRUE(s.ended());
  EXPECT_EQ(s.status(), 0);
}

// Plays a game to its end without letting a second of the meter pass: right answers first,
// then six wrong ones; leaves the summary. Returns the points the summary shows.
int playGame(Session& s, int rightAnswers) {
  clickOn(s, 1);
  for (int q = 1; q <= rightAnswers + 6; ++q) {
    const int correct = s.program().quiz.correctSlot + 9;
    clickOn(s, q <= rightAnswers ? correct : correct == 11 ? 12 : 11);
    clickOn(s, q == rightAnswers + 6 ? 17 : 15);  // the barefoot button after the sixth miss
    s.run("wait 300");                            // past the double-click time
  }
  const int points = summaryTotal(s);
  clickOn(s, 17);  // the summary's own button
  return points;
}

const std::string nameQuestion = "@\200elite li da upi{\273ete svoje im\255e?";

TEST(Menu, RankingIsOfferedAfterAQualifyingGameOnly) {
  Session s;
  ASSERT_EQ(playGame(s, 1), 45);
  // Offered at once: the list button pushed in, the name question asked.
  EXPECT_EQ(menuLooks(s), chosen(2));
  EXPECT_TRUE(showsText(s.screen(), s.kit(), nameQuestion, 130, 403, 0, 7));
  clickOn(s, 31);
  s.run("type Ana\nkey enter");
  leaveList(s);
  EXPECT_EQ(menuLooks(s), "NNNN");
  EXPECT_TRUE(playAreaPlain(s.screen()));
  // The points are spent once the list is left; nothing on the screen shows
  // it until another game ends.
  EXPECT_EQ(s.program().quiz.gameScore, 0);

  // No points: no offer, although the list has room and the last game had one;
  // the question stays open across later screens, still answered no. Only the
  // flag shows it: with the points unchanged the answer cannot change.
  ASSERT_EQ(playGame(s, 0), 0);
  EXPECT_EQ(menuLooks(s), "NNNN");
  EXPECT_TRUE(playAreaPlain(s.screen()));
  EXPECT_TRUE(s.program().shell.gameJustEnded);
  clickOn(s, 3);
  leaveAbout(s);
  EXPECT_EQ(menuLooks(s), "NNNN");
  EXPECT_TRUE(s.program().shell.gameJustEnded);

  // Points equal to the last entry's qualify again.
  ASSERT_EQ(playGame(s, 1), 45);
  EXPECT_EQ(menuLooks(s), chosen(2));
  EXPECT_TRUE(showsText(s.screen(), s.kit(), nameQuestion, 130, 403, 0, 7));
  // The list kept holds the one name entered.
  EXPECT_EQ(s.close(), 0);
  Ranking ana;
  ana.rankingLines[++ana.rankingCount] = entry("Ana", 45);
  EXPECT_EQ(s.dir().read("lista.dat"), fileOf(ana));
}

// A broken-off game has no points, and no points enter a full list whose
// last result is none: the menu offers the list, whose screen has nothing to
// ask and returns at once. The offer is made once, and the list button's
// visit before it leaves nothing behind that would show the list instead.
TEST(Menu, AnOfferOfNoPointsIsMadeOnceAndShowsNothing) {
  Ranking zeros;
  for (int k = 1; k <= rankingCapacity; ++k) zeros.rankingLines[++zeros.rankingCount] = entry("Nula", 0);
  Session s("", [&](DataDir& d) { d.write("lista.dat", fileOf(zeros)); });
  clickOn(s, 2);
  EXPECT_TRUE(showsTheList(s));
  leaveList(s);
  clickOn(s, 1);
  breakOffGame(s);
  EXPECT_EQ(menuLooks(s), "NNNN");
  EXPECT_TRUE(playAreaPlain(s.screen()));
  clickOn(s, 4);
  EXPECT_TRUE(showsTheClosingScreen(s));
}

// The headless backend with the display's mode changes noted, each with the
// colours the screen had then, to see the order of the shutdown.
class DisplayLog final : public Platform {
 public:
  explicit DisplayLog(const std::string& script) : inner_(headless::parseScript(script, "log").script) {}
  Program* program = nullptr;
  std::vector<std::string> events;
  // Sees every wait point first, with the moment it is told to wake by.
  std::function<void(const Program&, int64_t)> onWait;
  uint64_t versionAtLastWait = 0, versionAtText = 0;

  bool openGraphics() override {
    events.push_back("graphics");
    return inner_.openGraphics();
  }
  void closeGraphics() override {
    const Screen& s = program->device.screen;
    events.push_back(s.palette == standardPalette ? "text, standard colours" : "text, own colours");
    versionAtText = s.version;
  }
  void writeText(std::string_view bytes) override { events.push_back("print " + std::string(bytes)); }
  void waitPoint(const Screen& screen, int64_t wakeByMs) override {
    const char* e = screen.palette == startPalette ? "waits in own colours" : "waits in other colours";
    if (events.empty() || events.back() != e) events.push_back(e);
    versionAtLastWait = screen.version;
    if (onWait) onWait(*program, wakeByMs);
    inner_.waitPoint(screen, wakeByMs);
  }
  int64_t monotonicMs() override { return inner_.monotonicMs(); }
  std::string pollKey() override { return inner_.pollKey(); }
  int detectMouse() override { return inner_.detectMouse(); }
  void readMouseMotion(int& dx, int& dy) override { inner_.readMouseMotion(dx, dy); }
  int readMouseButtons() override { return inner_.readMouseButtons(); }
  void sound(int hz, double ms) override { inner_.sound(hz, ms); }
  int64_t centisecondsSinceMidnight() override { return inner_.centisecondsSinceMidnight(); }
  MonthDay currentDate() override { return inner_.currentDate(); }

 private:
  headless::HeadlessPlatform inner_;
};

struct LoggedRun {
  std::vector<std::string> events;
  bool drawnAfterText = false, drawnAfterLastWait = false;
  bool closingScreenShown = false;
  int status = -1;
};

LoggedRun runLogged(const std::string& script, const std::function<void(const Program&, int64_t)>& onWait = {}) {
  DataDir dir;
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  DisplayLog log(script);
  log.onWait = onWait;
  auto program = std::make_unique<Program>(log);
  log.program = program.get();
  LoggedRun r;
  r.status = shell::runProgram(*program);
  fs::current_path(previous);
  const Screen& s = program->device.screen;
  r.events = log.events;
  r.drawnAfterText = s.version != log.versionAtText;
  r.drawnAfterLastWait = s.version != log.versionAtLastWait;
  r.closingScreenShown = s.at(0, 0) == 0 && s.at(300, 51) == 1 && s.at(300, 52) == 14;
  return r;
}

TEST(Shutdown, ClosingScreenInOwnColoursThenStandardColoursAndTextMode) {
  const LoggedRun r = runLogged("move 269 -25\nclick\nwait 2100\nkey enter");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.events,
            (std::vector<std::string>{"graphics", "graphics", "waits in own colours", "text, standard colours"}));
  EXPECT_TRUE(r.closingScreenShown);
  EXPECT_FALSE(r.drawnAfterText);
}

TEST(Shutdown, WindowCloseDrawsNothingMoreAndEndsInTextMode) {
  for (const char* script : {"", "move -15 -25\nclick\nwait 3500", "move 269 -25\nclick\nwait 500"}) {
    SCOPED_TRACE(script);
    const LoggedRun r = runLogged(script);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.events.size(), 4u);
    EXPECT_TRUE(r.events.back().starts_with("text"));
    EXPECT_FALSE(r.drawnAfterLastWait);
  }
}

TEST(WindowClose, FromEveryKindOfScreenWritesTheListAndEndsWithZero) {
  // A file the program rewrites differently: the short line is dropped.
  const std::string kept = ranking::encodeRankingLine(std::string("Ana") + char(30)) + "\r\n";
  const std::string file = "x\r\n" + kept;
  const std::pair<const char*, std::function<void(Session&)>> screens[] = {
      {"title", [](Session&) {}},
      {"in a question with its meter running",
       [](Session& s) {
         clickOn(s, 1);
         s.run("wait 3500");
       }},
      {"between questions",
       [](Session& s) {
         clickOn(s, 1);
         clickOn(s, 12);
       }},
      {"ranking list", [](Session& s) { clickOn(s, 2); }},
      {"about screen", [](Session& s) { clickOn(s, 3); }},
      {"pressing a button",
       [](Session& s) {
         pointAt(s, 145, 25);
         s.run("press\nwait 100");
       }},
      {"closing screen's pause",
       [](Session& s) {
         clickOn(s, 4);
         s.run("wait 500");
       }},
      {"closing screen after the pause",
       [](Session& s) {
         clickOn(s, 4);
         s.run("wait 2500");
       }},
  };
  for (const auto& [what, go] : screens) {
    SCOPED_TRACE(what);
    Session s("", [&](DataDir& d) { d.write("lista.dat", file); });
    go(s);
    ASSERT_FALSE(s.ended());
    EXPECT_EQ(s.close(), 0);
    EXPECT_EQ(s.output(), "");
    EXPECT_EQ(s.dir().read("lista.dat"), kept);
  }
}

TEST(WindowClose, MidGameKeepsANameEnteredEarlierInTheRun) {
  Session s;
  ASSERT_EQ(playGame(s, 1), 45);
  clickOn(s, 31);
  s.run("type Ana\nkey enter");
  leaveList(s);
  clickOn(s, 1);
  s.run("wait 2000");
  EXPECT_EQ(s.close(), 0);
  Ranking saved;
  const std::string file = s.dir().read("lista.dat");
  ranking::readRanking(saved, std::vector<uint8_t>(file.begin(), file.end()));
  ASSERT_EQ(saved.rankingCount, 1);
  EXPECT_EQ(saved.rankingLines[1], std::string("Ana") + char(45));
}

TEST(WindowClose, WithTheNameFieldOpenKeepsTheNameAsTypedSoFar) {
  struct Case {
    const char* what;
    const char* typed;
    std::string listHolds;  // "" for an empty list
  };
  const Case cases[] = {
      {"a name half typed", "type  Ana i ", std::string("Ana i") + char(45)},
      {"blanks only", "type    ", ""},
      {"nothing typed", "wait 10", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    ASSERT_EQ(playGame(s, 1), 45);
    clickOn(s, 31);
    s.run(c.typed);
    EXPECT_EQ(s.close(), 0);
    Ranking saved;
    const std::string file = s.dir().read("lista.dat");
    ASSERT_TRUE(ranking::readRanking(saved, std::vector<uint8_t>(file.begin(), file.end())));
    ASSERT_EQ(saved.rankingCount, c.listHolds.empty() ? 0 : 1);
    if (!c.listHolds.empty()) {
      EXPECT_EQ(saved.rankingLines[1], c.listHolds);
    }
  }
}

TEST(WindowClose, AtTheNameQuestionPutsNothingInTheList) {
  Session s;
  ASSERT_EQ(playGame(s, 1), 45);
  EXPECT_EQ(s.close(), 0);
  EXPECT_EQ(s.dir().read("lista.dat"), "");
}

// Every kind of screen once, from the pointer pushed into the corner: the
// list, the about screen, a game with its meter running, an answer, the game
// broken off, the closing screen and its pause.
const char* const walkThroughEveryScreen = R"(move -60 -60
move 145 25
click
wait 800
move 294 406
click
wait 800
move -209 -406
click
wait 800
move 319 323
click
wait 800
move -481 -323
click
wait 2500
move -32 174
click
wait 1500
move 524 238
click
wait 1500
move -240 -412
click
wait 2500
key enter)";

TEST(WaitPoints, AreToldTheNextTickOrThePauseEndAndOtherwiseWaitForInputAlone) {
  struct Seen {
    int64_t now, wakeBy;
    bool tickOn, closing;
  };
  std::vector<Seen> seen;
  const LoggedRun r = runLogged(walkThroughEveryScreen, [&](const Program& p, int64_t wakeBy) {
    seen.push_back({p.device.platform.monotonicMs(), wakeBy, p.device.tick.enabled, p.kit.pointerFrozen});
  });
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(r.closingScreenShown);
  int ticking = 0, closing = 0;
  int64_t pauseEnd = -1;
  for (const Seen& s : seen) {
    if (s.tickOn) {
      // A question's meter: at the latest when its next second is due.
      ++ticking;
      EXPECT_GE(s.wakeBy, s.now);
      EXPECT_LE(s.wakeBy, s.now + 1000);
    } else if (s.closing) {
      // The closing screen: its pause ends 2 s after it is shown; then only a key or a click ends it.
      if (pauseEnd < 0) pauseEnd = s.now + 2000;
      ++closing;
      EXPECT_EQ(s.wakeBy, s.now < pauseEnd ? pauseEnd : noDeadline) << "at " << s.now - (pauseEnd - 2000) << " ms";
    } else {
      EXPECT_EQ(s.wakeBy, noDeadline) << "at " << s.now << " ms";
    }
  }
  EXPECT_GT(ticking, 100);
  EXPECT_GT(closing, 200);
}

TEST(WaitPoints, EveryPixelDrawnSinceTheLastLiesInTheChangedRectangle) {
  // A pixel outside it would stay stale on a backend that sends only that rectangle.
  Screen before;
  int checked = 0;
  const LoggedRun r = runLogged(walkThroughEveryScreen, [&](const Program& p, int64_t) {
    const Screen& now = p.device.screen;
    const Rect& c = now.changed;
    if (now.palette != before.palette) {
      EXPECT_EQ(c.x1, 0);
      EXPECT_EQ(c.y1, 0);
      EXPECT_EQ(c.x2, screenWidth - 1);
      EXPECT_EQ(c.y2, screenHeight - 1);
    }
    for (int y = 0; y < screenHeight; ++y)
      for (int x = 0; x < screenWidth; ++x)
        if (now.at(x, y) != before.at(x, y)) {
          ++checked;
          ASSERT_TRUE(x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) << x << "," << y << " after " << checked;
        }
    before = now;
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_GT(checked, 100000);
}

}  // namespace
}  // namespace kvz::test
