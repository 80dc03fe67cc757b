// The ranking list: qualification, the exchange sort, the shifted line
// encoding, reading odd files, and saving without ever losing the old list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include "ranking/ranking.h"
#include "support/session.h"

namespace kvz {
namespace {

namespace fs = std::filesystem;
using test::DataDir;

std::string entry(const std::string& name, int points) { return name + static_cast<char>(points); }

Ranking listOf(std::initializer_list<std::string> entries) {
  Ranking r;
  for (const std::string& e : entries) r.rankingLines[++r.rankingCount] = e;
  return r;
}

std::vector<std::string> entries(const Ranking& r) {
  return {r.rankingLines.begin() + 1, r.rankingLines.begin() + 1 + r.rankingCount};
}

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }
std::string textOf(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

// A list of n entries "Igrac<k>" with points start, start - 1, ...
Ranking descending(int n, int start) {
  Ranking r;
  for (int k = 1; k <= n; ++k) r.rankingLines[++r.rankingCount] = entry("Igra~" + std::to_string(k), start - k + 1);
  return r;
}

// The file the program writes for 25 entries: longer than the reader keeps.
std::string twentyFiveLines() {
  std::string file;
  for (int k = 1; k <= 25; ++k) file += ranking::encodeRankingLine(entry("Ime" + std::to_string(k), k)) + "\r\n";
  return file;
}

TEST(RankingQualifies, Table) {
  struct Case {
    int count;
    int lastPoints;
    int points;
    bool expected;
  };
  const Case cases[] = {
      {0, 0, 0, false},                      // a 0-point game never enters an empty list
      {0, 0, 1, true},    {7, 50, 3, true},  // room left: any point enters
      {7, 50, 0, false},  {5, 0, 0, true},   // not full, last 0: equal points suffice
      {20, 37, 37, true}, {20, 37, 36, false}, {20, 37, 38, true}, {20, 0, 0, true}, {19, 37, 0, false},
  };
  for (const Case& c : cases) {
    const Ranking r = descending(c.count, c.lastPoints + c.count - 1);  // ends at lastPoints
    EXPECT_EQ(ranking::rankingQualifies(r, c.points), c.expected)
        << "count " << c.count << ", last " << c.lastPoints << ", points " << c.points;
  }
}

TEST(RankingSort, EqualPointsOrderOfTheExchangeSort) {
  // The newcomer passes a group of equal points: the group's first member moves to its end.
  Ranking r = listOf({entry("a", 50), entry("p", 30), entry("d", 30), entry("t", 30)});
  ranking::insertRankingEntry(r, "n", 40);
  EXPECT_EQ(entries(r),
            (std::vector<std::string>{entry("a", 50), entry("n", 40), entry("d", 30), entry("t", 30), entry("p", 30)}));
  // Equal points: the newcomer stays below the older entry.
  r = listOf({entry("a", 50), entry("old", 30)});
  ranking::insertRankingEntry(r, "new", 30);
  EXPECT_EQ(entries(r), (std::vector<std::string>{entry("a", 50), entry("old", 30), entry("new", 30)}));
  // A list edited by hand comes out fully ordered.
  r = listOf({entry("c", 3), entry("a", 1), entry("e", 5), entry("b", 2), entry("d", 4)});
  ranking::sortRanking(r);
  EXPECT_EQ(entries(r),
            (std::vector<std::string>{entry("e", 5), entry("d", 4), entry("c", 3), entry("b", 2), entry("a", 1)}));
}

TEST(RankingSort, FullListDropsTheTwentiethEntry) {
  Ranking r = descending(20, 100);  // 100 .. 81
  ranking::insertRankingEntry(r, "Novi", 90);
  ASSERT_EQ(r.rankingCount, 20);
  EXPECT_EQ(r.rankingLines[11], entry("Igra~11", 90));
  EXPECT_EQ(r.rankingLines[12], entry("Novi", 90));
  EXPECT_EQ(r.rankingLines[20], entry("Igra~19", 82));  // 81 is gone
  // Equal to the 20th entry: the newcomer takes its place, below the older equals.
  r = descending(18, 77);  // 77 .. 60
  r.rankingLines[++r.rankingCount] = entry("prvi", 45);
  r.rankingLines[++r.rankingCount] = entry("drugi", 45);
  ranking::insertRankingEntry(r, "Novi", 45);
  EXPECT_EQ(r.rankingLines[19], entry("prvi", 45));
  EXPECT_EQ(r.rankingLines[20], entry("Novi", 45));
}

TEST(RankingEncoding, ShiftGrowsPerByteAndRestartsPerLine) {
  const std::string e = entry("AB", 5);
  const std::string encoded = ranking::encodeRankingLine(e);
  ASSERT_EQ(encoded.size(), 3u);
  for (size_t k = 0; k < 3; ++k)
    EXPECT_EQ(static_cast<uint8_t>(encoded[k]), static_cast<uint8_t>(e[k]) + rankingShiftBase + k);
  const Ranking r = listOf({e, e});
  EXPECT_EQ(textOf(ranking::writeRanking(r)), encoded + "\r\n" + encoded + "\r\n");
  // Round trips of the longest entry with the highest bytes, of wide letters and of 0 points.
  for (const std::string& x : {entry(std::string(26, '\xbb'), 150), entry("D\204ana", 45), entry("Mi", 0)}) {
    const std::string stored = ranking::encodeRankingLine(x);
    for (char c : stored) EXPECT_LE(static_cast<uint8_t>(c), 255);
    std::string back;
    ASSERT_TRUE(ranking::decodeRankingLine(stored, back));
    EXPECT_EQ(back, x);
  }
  std::string back;
  EXPECT_FALSE(ranking::decodeRankingLine(std::string(1, static_cast<char>(rankingShiftBase - 1)), back));
  EXPECT_FALSE(ranking::decodeRankingLine(std::string("AB") + static_cast<char>(rankingShiftBase + 1), back));
}

TEST(RankingEncoding, EntriesStoredAsCarriageReturnOrEndOfFileSurvive) {
  // Points 1 after a one-letter name, and 0 after two letters, are stored as
  // byte 13 just before the line's own CR LF; points 14 after one letter as
  // byte 26; name bytes 2 and 14 as 13 and 26 at the start of a line.
  const Ranking r = listOf({entry("A", 1), entry("Mi", 0), entry("B", 14), entry("\x02\x0e", 5), entry("Ana", 2)});
  const std::vector<uint8_t> file = ranking::writeRanking(r);
  const std::string text = textOf(file);
  EXPECT_NE(text.find("\r\r\n"), std::string::npos);
  EXPECT_NE(text.find('\x1a'), std::string::npos);
  EXPECT_NE(text.find("\r\x1a"), std::string::npos);
  Ranking back;
  ranking::readRanking(back, file);
  EXPECT_EQ(entries(back), entries(r));
}

TEST(RankingFile, ReaderTable) {
  const std::string a = ranking::encodeRankingLine(entry("Ana", 30));
  const std::string b = ranking::encodeRankingLine(entry("Bora", 70));  // above Ana: the stored order is kept
  const std::string below = std::string(1, static_cast<char>(rankingShiftBase - 1)) + "xyz";
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"stored order", a + "\r\n" + b + "\r\n", {entry("Ana", 30), entry("Bora", 70)}},
      {"empty and one-byte lines skipped",
       "\r\n" + a + "\r\nX\r\n\r\n" + b + "\r\n",
       {entry("Ana", 30), entry("Bora", 70)}},
      {"end-of-file byte after the last line", a + "\r\n\x1a", {entry("Ana", 30)}},
      {"last line without CR LF", a + "\r\n" + b, {entry("Ana", 30), entry("Bora", 70)}},
      {"a byte below 0 empties the list", a + "\r\n" + b + "\r\n" + below + "\r\n" + a + "\r\n", {}},
  };
  for (const Case& c : cases) {
    Ranking r = descending(3, 9);  // whatever was there before goes
    ranking::readRanking(r, bytesOf(c.file));
    EXPECT_EQ(entries(r), c.expected) << c.what;
  }
  Ranking r;
  ranking::readRanking(r, bytesOf(twentyFiveLines()));
  ASSERT_EQ(r.rankingCount, 20);
  EXPECT_EQ(r.rankingLines[1], entry("Ime1", 1));
  EXPECT_EQ(r.rankingLines[20], entry("Ime20", 20));
}

TEST(RankingFile, GarbageNeverGivesMoreThanTwentyOrShortEntries) {
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<uint8_t>(seed >> 16); };
  for (int round = 0; round < 200; ++round) {
    std::string file;
    const int length = 1 + round * 37 % 4000;
    for (int i = 0; i < length; ++i) {
      const uint8_t v = next();
      // Plenty of line ends and high bytes, so that lines often decode.
      if (v < 20)
        file += "\r\n";
      else
        file += static_cast<char>(v | 0x40);
    }
    Ranking r;
    ranking::readRanking(r, bytesOf(file));
    ASSERT_LE(r.rankingCount, 20);
    for (int i = 1; i <= r.rankingCount; ++i) ASSERT_GE(r.rankingLines[i].size(), 2u) << round;
  }
}

TEST(RankingFile, SaveAndLoadOnDisk) {
  DataDir dir;
  Ranking empty;
  ranking::loadRanking(empty, dir.path());  // no file: an empty list
  EXPECT_EQ(empty.rankingCount, 0);
  EXPECT_EQ(ranking::saveRanking(empty, dir.path()), "");
  EXPECT_TRUE(fs::exists(dir.file("lista.dat")));
  EXPECT_EQ(dir.read("lista.dat"), "");

  // A partly written new file left by a crash is ignored, then replaced.
  dir.write("lista.dat.new", std::string(500, 'z'));
  const Ranking r = listOf({entry("A", 1), entry("D\204ana", 45)});
  EXPECT_EQ(ranking::saveRanking(r, dir.path()), "");
  EXPECT_EQ(dir.read("lista.dat"), textOf(ranking::writeRanking(r)));
  EXPECT_FALSE(fs::exists(dir.file("lista.dat.new")));
  dir.write("lista.dat.new", std::string(500, 'z'));
  Ranking back;
  ranking::loadRanking(back, dir.path());
  EXPECT_EQ(entries(back), entries(r));

  // A file named in other letter case is read and replaced in place.
  DataDir upper;
  upper.write("LISTA.DAT", twentyFiveLines());
  Ranking u;
  ranking::loadRanking(u, upper.path());
  EXPECT_EQ(u.rankingCount, 20);
  EXPECT_EQ(ranking::saveRanking(u, upper.path()), "");
  EXPECT_EQ(upper.read("LISTA.DAT"), textOf(ranking::writeRanking(u)));
  EXPECT_FALSE(fs::exists(upper.file("lista.dat")));
}

// Ways to make the new file impossible to write. Permissions bind only
// non-root users; a directory in the new file's place binds everyone.
enum class Obstacle { directoryInTheWay, readOnlyDirectory };

bool makeObstacle(const DataDir& dir, Obstacle o) {
  if (o == Obstacle::directoryInTheWay) return fs::create_directory(dir.file("lista.dat.new"));
  return chmod(dir.path().c_str(), 0555) == 0;
}

// Loads and saves the list in dir; as root, in a child that has become the
// unprivileged user, since root may write where the directory forbids it.
std::string loadAndSave(const std::string& dir) {
  if (geteuid() != 0) {
    Ranking r;
    ranking::loadRanking(r, dir);
    return ranking::saveRanking(r, dir);
  }
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    const uid_t nobody = 65534;
    if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(1);
    Ranking r;
    ranking::loadRanking(r, dir);
    const std::string message = ranking::saveRanking(r, dir);
    const bool written = write(out[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    _exit(written ? 0 : 1);
  }
  close(out[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? message : "the unprivileged child failed";
}

void expectFailedSaveKeepsTheOldFile(Obstacle o) {
  DataDir dir;
  dir.write("lista.dat", twentyFiveLines());  // a save would shorten it to 20 lines
  ASSERT_TRUE(makeObstacle(dir, o));
  const std::string message = loadAndSave(dir.path());
  EXPECT_NE(message.find("lista.dat"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);
  EXPECT_EQ(dir.read("lista.dat"), twentyFiveLines());
}

TEST(RankingFile, FailedSaveLeavesTheOldFileWhole) { expectFailedSaveKeepsTheOldFile(Obstacle::directoryInTheWay); }

TEST(RankingFile, SaveIntoReadOnlyDirectoryLeavesTheOldFileWhole) {
  expectFailedSaveKeepsTheOldFile(Obstacle::readOnlyDirectory);
}

// The end button, then the closing screen's pause and a key.
const char* quitScript = "move 290 -25\nclick\nwait 2100\nkey enter\n";

TEST(RankingShutdown, WritesTheListAtTheEndButtonAndAtWindowClose) {
  for (const std::string script : {quitScript, ""}) {
    DataDir dir;
    test::BinaryRun run = test::runHeadless(dir, script);  // no lista.dat at start
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::exists(dir.file("lista.dat")));
    EXPECT_EQ(dir.read("lista.dat"), "");

    dir.write("lista.dat", twentyFiveLines());
    run = test::runHeadless(dir, script);
    EXPECT_EQ(run.status, 0);
    Ranking expected;
    ranking::readRanking(expected, bytesOf(twentyFiveLines()));
    EXPECT_EQ(dir.read("lista.dat"), textOf(ranking::writeRanking(expected)));
  }
}

TEST(RankingShutdown, FailedSaveStillEndsAndSaysSoInOneLine) {
  for (const std::string script : {quitScript, ""}) {
    DataDir dir;
    dir.write("lista.dat", twentyFiveLines());  // a save would shorten it to 20 lines
    ASSERT_TRUE(makeObstacle(dir, Obstacle::directoryInTheWay));
    const test::BinaryRun run = test::runHeadless(dir, script);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_TRUE(run.out.ends_with('\n')) << run.out;
    EXPECT_NE(run.out.find("lista.dat"), std::string::npos) << run.out;
    EXPECT_EQ(dir.read("lista.dat"), twentyFiveLines());
  }
}

}  // namespace
}  // namespace kvz
