// Start-up through the runner binary and in a steered session: the fatal
// messages, what a good start leaves behind, the seed, and the runner's own
// statuses and determinism.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/device.h"
#include "support/session.h"
#include "ui/buttons.h"

namespace kvz::test {
namespace {
namespace fs = std::filesystem;

const std::string loadFailure = "\nGreska prilikom ucitavanja fajla ";

std::string bankOf(const DataDir& d) { return d.read("PITANJA.DAT"); }

struct FatalCase {
  const char* what;
  const char* setup;
  std::function<void(DataDir&)> prepare;
  std::string out;
};

TEST(StartUp, FatalMessagesEndWithStatusOneAndTouchNothing) {
  const auto without = [](std::initializer_list<const char*> list) {
    // A copy: the list's own array ends with the full expression.
    return [names = std::vector<std::string>(list.begin(), list.end())](DataDir& d) {
      for (const std::string& n : names) d.remove(n);
    };
  };
  const FatalCase cases[] = {
      {"no font", "", without({"C14.FNT"}), loadFailure + "C14.FNT\n"},
      {"nothing at all: the font is checked first", "", without({"C14.FNT", "PITANJA.DAT", "OPANAK.IMG", "MERAC.IMG"}),
       loadFailure + "C14.FNT\n"},
      {"no bank", "", without({"PITANJA.DAT"}), loadFailure + "PITANJA.DAT\n"},
      {"bank one byte longer", "", [](DataDir& d) { d.write("PITANJA.DAT", bankOf(d) + "\n"); },
       loadFailure + "PITANJA.DAT\n"},
      {"bank one byte shorter", "",
       [](DataDir& d) {
         const std::string bank = bankOf(d);
         d.write("PITANJA.DAT", bank.substr(0, bank.size() - 1));
       },
       loadFailure + "PITANJA.DAT\n"},
      {"no opanak while the title picture is there", "", without({"OPANAK.IMG"}), loadFailure + "OPANAK.IMG\n"},
      {"both pictures missing", "", without({"OPANAK.IMG", "MERAC.IMG"}), loadFailure + "OPANAK.IMG\n"},
      {"no title picture", "", without({"MERAC.IMG"}), loadFailure + "MERAC.IMG\n"},
      {"a directory in the font's place", "",
       [](DataDir& d) {
         d.remove("C14.FNT");
         fs::create_directory(d.file("C14.FNT"));
       },
       loadFailure + "C14.FNT\n"},
      {"a bank of the right length that does not hold together", "",
       [](DataDir& d) {
         std::string bank = bankOf(d);
         bank[0] = '\x05';  // five answers in the first record
         d.write("PITANJA.DAT", bank);
       },
       loadFailure + "PITANJA.DAT\n"},
      {"a title picture cut short", "", [](DataDir& d) { d.write("MERAC.IMG", d.read("MERAC.IMG").substr(0, 100)); },
       loadFailure + "MERAC.IMG\n"},
      {"a font file far larger than any font", "",
       [](DataDir& d) { d.write("C14.FNT", d.read("C14.FNT") + std::string(2 << 20, '\0')); },
       loadFailure + "C14.FNT\n"},
      {"no 640x480 display", "novga\n", {}, "\nSamo VGA!\n"},
      {"files are checked before the display", "novga\n", without({"OPANAK.IMG"}), loadFailure + "OPANAK.IMG\n"},
      {"the font is read before the display", "novga\n",
       [](DataDir& d) { d.write("C14.FNT", d.read("C14.FNT").substr(0, 3839)); }, loadFailure + "C14.FNT\n"},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.what);
    DataDir dir;
    if (c.prepare) c.prepare(dir);
    const BinaryRun run = runHeadless(dir, std::string(c.setup) + "move 1 1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_FALSE(fs::exists(dir.file("lista.dat")));  // never reached the shutdown
  }
}

TEST(StartUp, DataFilesAreFoundWhateverTheirLetterCase) {
  DataDir dir;
  for (const auto& [from, to] : {std::pair{"C14.FNT", "c14.fnt"},
                                 {"PITANJA.DAT", "Pitanja.Dat"},
                                 {"OPANAK.IMG", "opanak.IMG"},
                                 {"MERAC.IMG", "merac.img"}})
    fs::rename(dir.file(from), dir.file(to));
  const BinaryRun run = runHeadless(dir, "");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "");
}

// Where two files differ only in letter case, the one the start-up check
// looks at is the one the game loads: a picture in capitals that no load
// could use does not turn away the good one beside it.
TEST(StartUp, ThePictureCheckedIsThePictureLoaded) {
  for (const auto& [shipped, other] : {std::pair{"MERAC.IMG", "merac.img"}, {"OPANAK.IMG", "opanak.img"}}) {
    DataDir dir;
    fs::rename(dir.file(shipped), dir.file(other));
    dir.write(shipped, std::string(platform::dataFileByteLimit + 1, 'x'));
    const BinaryRun run = runHeadless(dir, "");
    EXPECT_EQ(run.status, 0) << other << ": " << run.out;
    EXPECT_EQ(run.out, "") << other;
  }
}

// The descriptors of this process that point into the directory.
int filesOpenIn(const std::string& dir) {
  int n = 0;
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(fd.path(), ec);
    if (!ec && target.string().starts_with(dir)) ++n;
  }
  return n;
}

TEST(StartUp, WithoutARankingFileTheProgramStartsWithAnEmptyListAndAllReady) {
  Session s;
  ASSERT_FALSE(s.ended());
  EXPECT_EQ(s.screen().palette, startPalette);
  // The play panel's geometry, which every screen after the title uses.
  const Layout& layout = s.kit().layout;
  EXPECT_EQ(layout.panelLeft, 10);
  EXPECT_EQ(layout.panelTop, 46);
  EXPECT_EQ(layout.answerRowTop, (std::array<int, 5>{0, 186, 218, 250, 282}));
  // Nothing shows a file left open but the process's own table.
  EXPECT_EQ(filesOpenIn(fs::canonical(s.dir().path()).string()), 0);
  // The tick is off until a question opens: the title stands still.
  const Screen title = s.screen();
  s.run("wait 3000");
  EXPECT_EQ(s.screen().pixels, title.pixels);
  // The mouse was found: the pointer follows it.
  s.run("move 100 100\nwait 10");
  EXPECT_NE(s.screen().pixels, title.pixels);
  // The list is empty, and its screen says so in the font.
  clickButton(s, ui::button::menuList);
  EXPECT_TRUE(showsText(s.screen(), s.kit(), bytes("Нема података"), 205, 180, 0, 7));
  // The bank was read: a game asks its first question.
  clickButton(s, ui::button::rankingExit);
  clickButton(s, ui::button::menuQuiz);
  EXPECT_TRUE(showsText(s.screen(), s.kit(), bytes("ПИТАЊЕ БРОЈ 1"), 25, 71, 14, 4));
  EXPECT_EQ(s.close(), 0);
  EXPECT_EQ(s.output(), "");
}

// The seed shows in the questions: the first one of the first game, where it
// stands among the answers, and the answers' order.
TEST(StartUp, TheSeedIsTheTimeOfDayPlusMonthAndDay) {
  const auto firstQuestionFor = [](const std::string& setup) {
    Session s(setup);
    clickButton(s, ui::button::menuQuiz);  // the pointer stays on the strip above the panel
    Kit probe;
    ui::lookupButton(probe, ui::button::playPanel);
    const ButtonBox& b = probe.buttonBox;
    return region(s.screen(), b.x, b.y, b.x + b.w, b.y + b.h);
  };
  const auto first = firstQuestionFor("clock 10:00:00.00\ndate 06-28");
  EXPECT_EQ(firstQuestionFor("clock 10:00:00.00\ndate 06-28"), first);
  EXPECT_EQ(firstQuestionFor("clock 10:00:01.00\ndate 06-27"), first);  // the same sum
  EXPECT_NE(firstQuestionFor("clock 10:00:00.01\ndate 06-28"), first);
  EXPECT_NE(firstQuestionFor("clock 10:00:00.00\ndate 07-28"), first);
  // The sum in single precision, as the seed is kept.
  Session s("clock 10:00:00.25\ndate 06-28");
  EXPECT_EQ(s.program().shell.randomSeed, 36000.25f + 6.0f + 28.0f);
}

TEST(Runner, BadScriptStopsBeforeTheProgramWithItsLine) {
  DataDir dir;
  const BinaryRun run = runHeadless(dir, "clock 10:00:00.00\n\n# to the list\nmove 100 -25\nclick twice\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "test.script:5: click takes no argument\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(dir.file("lista.dat")));  // the program never ran
}

TEST(Runner, ScriptLeftOverWhenTheProgramEndsIsReported) {
  DataDir dir;
  const BinaryRun run = runHeadless(dir, "move 290 -25\nclick\nwait 2100\nkey enter\nwait 10\nkey esc\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("2 script command(s) not run"), std::string::npos) << run.err;
}

TEST(Runner, AClickNoScreenReadsIsReleasedAndTheRunGoesOn) {
  DataDir dir;
  // The second click falls in the closing screen's pause, which never
  // reads the button; the wait after it lets the pause end.
  const BinaryRun run = runHeadless(dir, "move 270 -25\nclick\nclick\nwait 3000\nkey enter\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST(Runner, MotionPilingUpUnreadSaturates) {
  DataDir dir;
  // During the closing screen's pause no motion is read.
  std::string script = "move 270 -25\nclick\n";
  for (int i = 0; i < 3000; ++i) script += "move 1000000 -1000000\n";
  const BinaryRun run = runHeadless(dir, script + "wait 3000\nkey enter\n");
  EXPECT_EQ(run.status, 0) << run.err;
}

// A whole game blind (always answer A), the name after it, the list and the
// end, with shots along the way and the sounds logged.
std::string gameScript(const std::string& clock) {
  std::string s = "clock " + clock + "\ndate 03-15\nsounds sounds.log\nshot title.png\n";
  s += "move -15 -25\nclick\nmove 0 170\nwait 5300\nshot question.png\n";
  // For each question: A, then "next" (ignored once the game is over), then
  // the barefoot button's place (ignored while questions remain; it also
  // leaves the summary), back to A; after "next" the double-click time.
  for (int q = 0; q < 20; ++q) s += "click\nmove 518 216\nclick\nwait 300\nmove -416 -4\nclick\nmove -102 -212\n";
  s += "move 305 236\nclick\ntype Mara\nkey enter\nshot list.png\n";       // yes, and the name
  s += "move 99 0\nclick\nmove -119 -406\nclick\nwait 2100\nkey enter\n";  // exit, the end button
  return s;
}

TEST(Runner, SameScriptSameScreensSoundsAndList) {
  const char* files[] = {"title.png", "question.png", "list.png", "sounds.log", "lista.dat"};
  DataDir a, b, other;
  const BinaryRun runA = runHeadless(a, gameScript("11:11:11.11"));
  const BinaryRun runB = runHeadless(b, gameScript("11:11:11.11"));
  ASSERT_EQ(runA.status, 0) << runA.err;
  ASSERT_EQ(runB.status, 0) << runB.err;
  EXPECT_EQ(runA.err, "");
  for (const char* f : files) {
    EXPECT_FALSE(a.read(f).empty()) << f;
    EXPECT_EQ(a.read(f), b.read(f)) << f;
  }
  // Another time of day asks other questions.
  ASSERT_EQ(runHeadless(other, gameScript("11:11:11.12")).status, 0);
  EXPECT_EQ(other.read("title.png"), a.read("title.png"));
  EXPECT_NE(other.read("question.png"), a.read("question.png"));
}

}  // namespace
}  // namespace kvz::test
