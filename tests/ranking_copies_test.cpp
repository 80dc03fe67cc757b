// The ranking list across whole runs of the program: several copies playing
// at once in one folder, a copy killed at any moment, and what the player is
// told when the list cannot be kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "ranking/ranking.h"
#include "support/ranking_lists.h"
#include "support/session.h"
#include "formats/joined.h"

namespace kvz {
namespace {

using test::DataDir;
using test::Session;

// Plays complete games against temporary data folders and compares lista.dat, the screen and the
// exit status with what each save should leave. Tests of concurrency and kills start the headless
// binary as separate processes through startRunner and read the result with listOnDisk; tests of
// warnings drive a Session in process, where the screen can be examined. The scripts for the
// separate processes come from runScript, which plays a game once in a Session and records the
// commands. Every started process must be reaped before its folder goes away.
constexpr int yesButton = 31, exitButton = 33, endButton = 4;

using test::entry;
using test::fileOf;

// Five results of earlier games.
Ranking oldList() {
  Ranking r;
  // Entries are numbered from 1, so the count is raised before it is used as the index and slot 0
  // stays unused. The points run down from 50 for k = 1 to 46 for k = 5.
  for (int k = 1; k <= 5; ++k) r.rankingLines[++r.rankingCount] = entry("Stari " + std::to_string(k), 51 - k);
  return r;
}

// A whole run: a game with every answer right, a name, the list's exit and
// the end button. The name is typed as NAME, replaced per copy.
struct RunScript {
  // The commands on either side of the typed name. Only the name differs between copies, so one
  // recorded game serves them all.
  std::string beforeName, afterName;
  int points = 0;
  std::string with(const std::string& name) const { return beforeName + "type " + name + "\n" + afterName; }
};

// The game is played on the first call only; later calls return the same recorded script. Pointer
// moves depend on where the pointer already is, so the pieces must be recorded, joined and
// replayed in one order.
const RunScript& runScript() {
  static const RunScript script = [] {
    RunScript s;
    Session session;
    s.beforeName = test::playToTheNameQuestion(session);
    s.beforeName += test::clickButton(session, yesButton);
    // Read before the name is confirmed, because the ranking screen sets its score to 0 once a
    // name has been entered.
    s.points = session.program().quiz.gameScore;
    // This name only carries the recording session past the name field. It is kept out of the
    // script, since with() puts each copy's own name there.
    session.run("type Ime\n");
    s.afterName = "key enter\nwait 300\n";
    session.run(s.afterName);
    s.afterName += test::clickButton(session, exitButton);
    s.afterName += test::clickButton(session, endButton);
    // Recorded but not run here: these are the last commands of a run, after the end button.
    s.afterName += "wait 2100\nkey enter\n";
    return s;
  }();
  return script;
}

// Starts the headless binary inside the folder and returns without waiting, so several can
// overlap. The script is written before the fork and is found by its relative name after the
// chdir. The child leaves through _exit if a step fails, 120 for the folder and 127 for the
// binary, so it never returns into the test program or flushes its buffers. The caller must wait
// for the pid.
pid_t startRunner(const DataDir& dir, const std::string& scriptName, const std::string& script) {
  dir.write(scriptName, script);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(120);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    execl(KVZ_HEADLESS_BINARY, KVZ_HEADLESS_BINARY, scriptName.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Blocks until the process ends. Death by a signal gives -1, which no normal exit status can
// equal.
int exitStatusOf(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The list on disk, and whether every line of it decodes.
bool listOnDisk(const DataDir& dir, Ranking& r) {
  const std::string file = dir.read("lista.dat");
  return ranking::readRanking(r, {file.begin(), file.end()});
}

// A different name for each copy, so that a lost or doubled result can be found by counting.
std::string name(int copy) { return joined({"Igra~", std::to_string(copy)}); }

TEST(RankingCopies, CopiesSavingAtOnceKeepEveryResult) {
  const RunScript& script = runScript();
  ASSERT_GT(script.points, 0);
  // With the five old results, 2 and 8 copies make 7 and 13 entries, while 32 make 37 and are cut
  // to the capacity.
  for (const int copies : {2, 8, 32}) {
    DataDir dir;
    dir.write("lista.dat", fileOf(oldList()));
    // Started together, the copies play the same game and save their names
    // within moments of each other.
    std::vector<pid_t> runners;
    for (int c = 1; c <= copies; ++c)
      runners.push_back(startRunner(dir, "copy" + std::to_string(c) + ".script", script.with(name(c))));
    // Waits only after all copies have been started; waiting inside the loop above would run them
    // one after another and test no overlap.
    for (pid_t runner : runners) EXPECT_EQ(exitStatusOf(runner), 0);

    Ranking r;
    EXPECT_TRUE(listOnDisk(dir, r)) << copies << " copies: a line that does not decode";
    EXPECT_EQ(r.rankingCount, std::min(5 + copies, rankingCapacity));
    if (5 + copies > rankingCapacity) {
      // The list is full of new results, each once; which of the equal ones stay is the sort's.
      std::set<std::string> distinct(r.rankingLines.begin() + 1, r.rankingLines.begin() + 1 + r.rankingCount);
      // A set drops duplicates, so reaching the full capacity proves that no result was stored
      // twice.
      EXPECT_EQ(static_cast<int>(distinct.size()), rankingCapacity);
      for (const std::string& e : distinct)
        EXPECT_TRUE(e.starts_with("Igra~") && static_cast<uint8_t>(e.back()) == script.points) << e;
      // The counts below expect every old and new result to be present, which holds only while
      // they all fit.
      continue;
    }
    for (int k = 1; k <= 5; ++k)
      EXPECT_EQ(std::count(r.rankingLines.begin(), r.rankingLines.end(), oldList().rankingLines[k]), 1);
    for (int c = 1; c <= copies; ++c) {
      const std::string expected = entry(name(c), script.points);  // typed as the program's own bytes
      // Exactly one: 0 would mean that another copy's save overwrote this result, 2 that it was
      // added twice.
      EXPECT_EQ(std::count(r.rankingLines.begin(), r.rankingLines.end(), expected), 1) << name(c);
    }
  }
}

TEST(RankingCopies, ANameIsOnDiskAsSoonAsItIsEntered) {
  DataDir dir;
  // After the name, the program waits a whole virtual day, long enough in
  // real time to be killed while it still runs.
  const RunScript& script = runScript();
  // 86400000 ms is 24 hours of the program's own time.
  const pid_t runner = startRunner(dir, "kill.script", script.beforeName + "type Ana\nkey enter\nwait 86400000\n");
  const std::string expected = entry(test::bytes("Ана"), script.points);
  Ranking r;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Polls every 2 ms until the one entry can be read. The 30 second limit turns a save that never
  // comes into a failed check instead of a hang.
  while (!(listOnDisk(dir, r) && r.rankingCount == 1) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  kill(runner, SIGKILL);
  int status = 0;
  waitpid(runner, &status, 0);
  // A process that had already ended by itself would report an exit here, not a signal, and the
  // file would then prove nothing about saving at once.
  EXPECT_TRUE(WIFSIGNALED(status)) << "the program had ended before its name was on disk";
  ASSERT_TRUE(listOnDisk(dir, r));
  ASSERT_EQ(r.rankingCount, 1);
  EXPECT_EQ(r.rankingLines[1], expected);
}

TEST(RankingCopies, AKillAtAnyMomentLeavesTheOldListOrTheNewOneWhole) {
  const RunScript& script = runScript();
  const std::string old = fileOf(oldList());
  Ranking withName = oldList();
  // Builds the only other content allowed after a kill, using the program's own insertion so that
  // the name lands at the same rank.
  ranking::insertRankingEntry(withName, test::bytes("Ана"), script.points);
  const std::string withNameFile = fileOf(withName);
  // The fixed seed repeats the same 60 delays, each from 0 to 25 ms, though where a kill lands
  // still depends on the machine's speed.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayUs(0, 25000);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 60; ++round) {
    DataDir dir;
    dir.write("lista.dat", old);
    const pid_t runner = startRunner(dir, "run.script", script.with("Ana"));
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    kill(runner, SIGKILL);
    // The file is read only after the process is gone, so it can no longer change.
    waitpid(runner, nullptr, 0);
    const std::string now = dir.read("lista.dat");
    EXPECT_TRUE(now == old || now == withNameFile) << "round " << round;
    // These two counts are only printed, as the split between them depends on timing.
    sawOld += now == old;
    sawNew += now == withNameFile;
    // Whatever a killed copy left half written, the next save clears away.
    Ranking r;
    ranking::loadRanking(r, dir.path());
    ASSERT_EQ(ranking::saveRanking(r, dir.path()), "");
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(f.path().filename().string().find("lista.dat.new"), std::string::npos) << "round " << round;
  }
  std::cout << "kills before the save: " << sawOld << ", after it: " << sawNew << "\n";
}

TEST(RankingCopies, ThePlayerSeesWhenTheListCannotBeSaved) {
  // The game is played to the name question first; then, as on a full disk,
  // no file can grow past a few bytes.
  const std::string result = test::inChild(false, 0, []() -> std::string {
    // The list is written before the limit is set. Its five names alone take 35 characters, so a
    // rewritten list cannot fit in 16 bytes.
    Session session("", [](DataDir& d) { d.write("lista.dat", fileOf(oldList())); });
    test::playToTheNameQuestion(session);
    test::clickButton(session, yesButton);
    test::limitFileSize(16);
    session.run("type Ana\nkey enter\nwait 300\n");
    const std::string listNotSaved = test::bytes("Листа није уписана на диск!");
    if (!test::showsText(session.screen(), session.kit(), listNotSaved, 130, 425, 4, 7))
      return "no warning on the list";
    test::clickButton(session, exitButton);
    test::clickButton(session, endButton);
    const std::string closing = test::bytes("Грешка: листа резултата није уписана на диск!");
    if (!test::showsText(session.screen(), session.kit(), closing, 130, 240, 12, 0)) return "no warning at the end";
    const int status = session.close();
    if (status != listNotWrittenStatus) return "status " + std::to_string(status);
    // The output is searched after close, so it includes what the program prints while ending.
    if (session.output().find("Greska prilikom upisa fajla lista.dat") == std::string::npos)
      return "no line on the text screen";
    return "told";
  });
  EXPECT_EQ(result, "told");
}

TEST(RankingCopies, ADamagedListIsToldOnTheTitleScreenAndOnTheTextScreen) {
  const std::string damaged = "x" + std::string(1, static_cast<char>(rankingShiftBase)) + "yz\r\n";
  Session session("", [&](DataDir& d) { d.write("lista.dat", damaged); });
  EXPECT_TRUE(test::showsText(session.screen(), session.kit(),
                              test::bytes("Оштећена листа је сачувана под другим именом."), 20, 452, 4, 7));
  EXPECT_EQ(session.program().ranking.rankingCount, 0);
  EXPECT_EQ(session.close(), 0);
  EXPECT_NE(session.output().find("lista.dat.bad"), std::string::npos) << session.output();
  // The damaged bytes must survive unchanged under the other name, although the program goes on
  // with an empty list.
  EXPECT_EQ(session.dir().read("lista.dat.bad"), damaged);
  EXPECT_EQ(session.dir().read("lista.dat"), "");
}

TEST(RankingCopies, ANameHalfTypedWhenTheScriptEndsIsKept) {
  const RunScript& script = runScript();
  DataDir dir;
  // There is no Enter after the name, so the save has to come from the program's handling of the
  // script's end.
  const test::BinaryRun run = test::runHeadless(dir, script.beforeName + "type Ana\n");
  EXPECT_EQ(run.status, 0) << run.err;
  Ranking r;
  ASSERT_TRUE(listOnDisk(dir, r));
  ASSERT_EQ(r.rankingCount, 1);
  EXPECT_EQ(r.rankingLines[1], entry(test::bytes("Ана"), script.points));
}

// The list's lock, held by another program for as long as the object lives.
struct HeldLock {
  // The lock is taken on the folder itself, not on lista.dat. O_CLOEXEC keeps a started program
  // from inheriting the descriptor, which would hold the lock beyond this object's life.
  explicit HeldLock(const DataDir& dir) : fd(open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(flock(fd, LOCK_EX), 0);
  }
  ~HeldLock() { close(fd); }
  // Two copies would close the same descriptor twice.
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  int fd;
};

TEST(RankingCopies, ALockThatNeverComesFailsTheSaveAfterAFewSeconds) {
  const RunScript& script = runScript();
  const std::string old = fileOf(oldList());
  {
    // In the runner: the program goes on reaching wait points, says the save
    // failed and ends with status 4, not hung.
    DataDir dir;
    dir.write("lista.dat", old);
    const HeldLock lock(dir);
    const auto start = std::chrono::steady_clock::now();
    const test::BinaryRun run = test::runHeadless(dir, script.beforeName + "type Ana\nkey enter\nwait 5000\n");
    // This limit is in real time, while the 5000 ms in the script is the program's own time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(run.status, listNotWrittenStatus) << run.err;
    EXPECT_NE(run.out.find("Greska prilikom upisa fajla lista.dat (lock)"), std::string::npos) << run.out;
    EXPECT_EQ(dir.read("lista.dat"), old);
  }
  // On the screen: the warning after the bounded wait, not before.
  Session session("", [&](DataDir& d) { d.write("lista.dat", old); });
  // Taken after the session has started and released before it is destroyed, so the lock is held
  // through the game, the save and the close.
  const HeldLock lock(session.dir());
  test::playToTheNameQuestion(session);
  test::clickButton(session, yesButton);
  const std::string listNotSaved = test::bytes("Листа није уписана на диск!");
  session.run("type Ana\nkey enter\nwait 2500\n");
  EXPECT_FALSE(test::showsText(session.screen(), session.kit(), listNotSaved, 130, 425, 4, 7));
  // The two waits add up to 3500 ms, so the warning has to appear between 2500 and 3500 ms after
  // the name.
  session.run("wait 1000\n");
  EXPECT_TRUE(test::showsText(session.screen(), session.kit(), listNotSaved, 130, 425, 4, 7));
  EXPECT_EQ(session.close(), listNotWrittenStatus);
  EXPECT_EQ(session.dir().read("lista.dat"), old);
}

// Every name in the directory with what it is, to compare before and after.
std::vector<std::string> listing(const DataDir& dir) {
  std::vector<std::string> all;
  for (const auto& f : std::filesystem::directory_iterator(dir.path())) {
    struct stat info {};
    // lstat describes a link itself and not its target, and opens nothing. The inode number shows
    // a file that was replaced by another with equal content.
    lstat(f.path().c_str(), &info);
    std::string d = f.path().filename().string() + " " + std::to_string(info.st_mode) + " " +
                    std::to_string(info.st_ino) + " " + std::to_string(info.st_rdev) + " " +
                    std::to_string(info.st_size);
    if (S_ISLNK(info.st_mode)) d += " -> " + std::filesystem::read_symlink(f.path()).string();
    all.push_back(d);
  }
  // Directory order is unspecified, so two listings can be compared only when sorted.
  std::sort(all.begin(), all.end());
  return all;
}

TEST(RankingCopies, AListThatCannotBeReadNorKeptAsideIsToldAndLeftAsItIs) {
  const std::string old = fileOf(oldList());
  const auto fifo = [](const DataDir& d, const char* name) { return mkfifo(d.file(name).c_str(), 0644) == 0; };
  // A node of the null device's numbers, made here: no device of the machine is touched.
  const auto device = [](const DataDir& d, const char* name) {
    return mknod(d.file(name).c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  };
  const auto link = [](const DataDir& d, const char* target) {
    return symlink(target, d.file("lista.dat").c_str()) == 0;
  };
  struct Case {
    const char* what;
    std::function<bool(const DataDir&)> make;  // false: not possible here
    // Set where the case relies on permission bits, which root would bypass.
    bool unprivileged;
  };
  // Opening a pipe for reading normally blocks until a writer comes, and none does here, so those
  // cases also show that the program does not hang.
  const Case cases[] = {
      {"a pipe", [&](const DataDir& d) { return fifo(d, "lista.dat"); }, false},
      {"a link to a pipe", [&](const DataDir& d) { return fifo(d, "pipe") && link(d, "pipe"); }, false},
      {"a character device", [&](const DataDir& d) { return device(d, "lista.dat"); }, false},
      {"a link to a character device", [&](const DataDir& d) { return device(d, "node") && link(d, "node"); }, false},
      {"a directory", [](const DataDir& d) { return mkdir(d.file("lista.dat").c_str(), 0755) == 0; }, false},
      {"a link to itself", [&](const DataDir& d) { return link(d, "lista.dat"); }, false},
      {"a loop of links",
       [&](const DataDir& d) { return symlink("lista.dat", d.file("b").c_str()) == 0 && link(d, "b"); }, false},
      {"unreadable in a read-only directory",
       [&](const DataDir& d) {
         // The file must be written first, because the folder refuses new files once its mode is
         // 0555.
         d.write("lista.dat", old);
         return chmod(d.file("lista.dat").c_str(), 0) == 0 && chmod(d.path().c_str(), 0555) == 0;
       },
       true},
  };
  for (const Case& c : cases) {
    const std::string result = test::inChild(c.unprivileged, 0, [&]() -> std::string {
      bool made = false;
      std::vector<std::string> before;
      Session session("", [&](DataDir& d) {
        made = c.make(d);
        before = listing(d);
      });
      if (!made) return std::string("left out: ") + std::strerror(errno);
      const bool told = test::showsText(session.screen(), session.kit(),
                                        test::bytes("Листа резултата није могла да се прочита."), 20, 437, 4, 7) &&
                        test::showsText(session.screen(), session.kit(),
                                        test::bytes("Резултати овог пута неће бити уписани."), 20, 452, 4, 7);
      const int status = session.close();
      // Compared after close, so that a change made while the program ends is noticed too.
      const bool same = listing(session.dir()) == before;
      return std::string(told ? "told" : "not told") + ", status " + std::to_string(status) +
             (same ? ", left as it was" : ", changed");
    });
    if (result.starts_with("left out")) {
      // A case that could not be set up, such as a device node without the privilege for it, is
      // reported and does not fail the test.
      std::cout << c.what << " " << result << "\n";
      continue;
    }
    EXPECT_EQ(result, "told, status 4, left as it was") << c.what;
  }
}

}  // namespace
}  // namespace kvz
