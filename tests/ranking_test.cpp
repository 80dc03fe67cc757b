// The ranking list: qualification, the exchange sort, the shifted line
// encoding, reading odd files, and saving without ever losing the old list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <initializer_list>

#include "ranking/ranking.h"
#include "support/ranking_lists.h"
#include "support/session.h"
#include "formats/joined.h"

namespace kvz {
namespace {

namespace fs = std::filesystem;
using test::DataDir;

using test::entry;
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

TEST(RankingMerge, CopiesOfAResultCountOnceAndNewResultsGoInByTheRules) {
  struct Case {
    const char* what;
    Ranking list, part;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the same list",
       listOf({entry("a", 50), entry("b", 30)}),
       listOf({entry("a", 50), entry("b", 30)}),
       {entry("a", 50), entry("b", 30)}},
      {"one new result each",
       listOf({entry("a", 50), entry("x", 40)}),
       listOf({entry("a", 50), entry("y", 45)}),
       {entry("a", 50), entry("y", 45), entry("x", 40)}},
      {"a result twice, once known",
       listOf({entry("a", 50)}),
       listOf({entry("a", 50), entry("a", 50)}),
       {entry("a", 50), entry("a", 50)}},
      {"a full list takes only what beats its last",
       descending(20, 60),
       listOf({entry("low", 10), entry("high", 55)}),
       {}},
  };
  for (const Case& c : cases) {
    Ranking merged = c.list;
    ranking::mergeRanking(merged, c.part);
    if (c.expected.empty()) {
      EXPECT_EQ(merged.rankingCount, 20) << c.what;
      EXPECT_EQ(std::count(merged.rankingLines.begin(), merged.rankingLines.end(), entry("high", 55)), 1) << c.what;
      EXPECT_EQ(std::count(merged.rankingLines.begin(), merged.rankingLines.end(), entry("low", 10)), 0) << c.what;
    } else {
      EXPECT_EQ(entries(merged), c.expected) << c.what;
    }
  }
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
  // The second byte of a line must be at least the shift base + 1 (LF, below
  // the shift base, always ends a line).
  const std::string below = joined({"x", std::string(1, static_cast<char>(rankingShiftBase)), "yz"});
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

  // A partly written new file left by a copy that was killed is removed by
  // the next save; a file of that name that is not one of ours stays.
  dir.write("lista.dat.new-Ab12Cd", std::string(500, 'z'));
  dir.write("lista.dat.new", "not ours");
  // A list in memory that no result of this copy changed saves the file's own.
  Ranking r = listOf({entry("A", 1), entry("D\204ana", 45)});
  EXPECT_EQ(ranking::saveRanking(r, dir.path()), "");
  EXPECT_EQ(dir.read("lista.dat"), "");
  EXPECT_EQ(r.rankingCount, 0);
  const std::string expected = textOf(ranking::writeRanking(listOf({entry("D\204ana", 45), entry("A", 1)})));
  ranking::addResult(r, "D\204ana", 45);
  ranking::addResult(r, "A", 1);
  EXPECT_EQ(ranking::saveRanking(r, dir.path()), "");
  EXPECT_EQ(dir.read("lista.dat"), expected);
  EXPECT_TRUE(r.unsavedEntries.empty());
  EXPECT_FALSE(fs::exists(dir.file("lista.dat.new-Ab12Cd")));
  EXPECT_EQ(dir.read("lista.dat.new"), "not ours");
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

TEST(RankingFile, ASaveWithNothingNewLeavesTheFileItWroteAlone) {
  DataDir dir;
  const auto inode = [&] {
    struct stat info {};
    EXPECT_EQ(stat(dir.file("lista.dat").c_str(), &info), 0);
    return info.st_ino;
  };
  Ranking r;
  ranking::loadRanking(r, dir.path());
  ranking::addResult(r, "Ana", 40);
  ASSERT_EQ(ranking::saveRanking(r, dir.path()), "");
  const std::string saved = dir.read("lista.dat");
  const auto written = inode();
  EXPECT_EQ(ranking::saveRanking(r, dir.path()), "");
  EXPECT_EQ(inode(), written);
  EXPECT_EQ(dir.read("lista.dat"), saved);
  // Removed since: the file is made again, holding what it held then (none).
  fs::remove(dir.file("lista.dat"));
  EXPECT_EQ(ranking::saveRanking(r, dir.path()), "");
  EXPECT_TRUE(fs::exists(dir.file("lista.dat")));
  EXPECT_EQ(dir.read("lista.dat"), "");
  // A new result is written even when the file looks as this copy left it.
  ranking::addResult(r, "Ana", 40);
  EXPECT_EQ(ranking::saveRanking(r, dir.path()), "");
  EXPECT_EQ(dir.read("lista.dat"), saved);
}

TEST(RankingFile, ASaveMergesWhatOtherCopiesSavedMeanwhile) {
  DataDir dir;
  Ranking first, second;
  ranking::loadRanking(first, dir.path());
  ranking::loadRanking(second, dir.path());
  ranking::addResult(first, "Prvi", 40);
  ranking::addResult(second, "Drugi", 50);
  EXPECT_EQ(ranking::saveRanking(first, dir.path()), "");
  EXPECT_EQ(ranking::saveRanking(second, dir.path()), "");
  // The second copy never saw the first one's result, yet both are kept,
  // and its own list now shows both.
  const std::vector<std::string> both{entry("Drugi", 50), entry("Prvi", 40)};
  EXPECT_EQ(entries(second), both);
  Ranking back;
  ranking::loadRanking(back, dir.path());
  EXPECT_EQ(entries(back), both);

  // Into a full list only what the rules let in: the best twenty stay.
  DataDir full;
  full.write("lista.dat", textOf(ranking::writeRanking(descending(20, 60))));
  Ranking late;  // read before the list filled up
  ranking::addResult(late, "Nizak", 30);
  ranking::addResult(late, "Visok", 55);
  EXPECT_EQ(ranking::saveRanking(late, full.path()), "");
  ranking::loadRanking(back, full.path());
  ASSERT_EQ(back.rankingCount, 20);
  EXPECT_EQ(back.rankingLines[7], entry("Visok", 55));
  EXPECT_EQ(std::count(back.rankingLines.begin(), back.rankingLines.end(), entry("Nizak", 30)), 0);
}

TEST(RankingFile, ALastLineWithoutLineEndAndLineFeedOnlyEndsAreReadWhole) {
  const Ranking list = descending(20, 60);
  std::string crlf = textOf(ranking::writeRanking(list));
  const std::string withoutFinalLf = crlf.substr(0, crlf.size() - 1);
  const std::string withoutFinalCrLf = crlf.substr(0, crlf.size() - 2);
  std::string lfOnly;
  for (char c : crlf)
    if (c != '\r') lfOnly += c;
  for (const std::string& file : {withoutFinalLf, withoutFinalCrLf, lfOnly}) {
    DataDir dir;
    dir.write("lista.dat", file);
    Ranking r;
    ranking::loadRanking(r, dir.path());
    EXPECT_EQ(entries(r), entries(list));
    EXPECT_EQ(r.damagedListKeptAs, "");
    EXPECT_EQ(dir.read("lista.dat"), file);
  }
}

// A list whose file is longer than the size limit below, with a new result.
constexpr long smallFileLimit = 200;
Ranking longNames() {
  Ranking r;
  for (int k = 1; k <= 20; ++k)
    r.rankingLines[++r.rankingCount] = entry("Dugo ime igra~a " + std::to_string(k), 60 - k);
  return r;
}

TEST(RankingFile, AFailedSaveLeavesTheOldFileWholeAndSaysWhy) {
  struct Case {
    const char* what;
    bool readOnlyDirectory;
    long fileSizeLimit;
  };
  for (const Case& c : {Case{"a full disk", false, smallFileLimit}, Case{"a read-only directory", true, 0}}) {
    DataDir dir;
    const std::string old = textOf(ranking::writeRanking(longNames()));
    dir.write("lista.dat", old);
    if (c.readOnlyDirectory) {
      ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    }
    const std::string message = test::inChild(c.readOnlyDirectory, c.fileSizeLimit, [&] {
      Ranking r;
      ranking::loadRanking(r, dir.path());
      ranking::addResult(r, "Novi", 59);
      return ranking::saveRanking(r, dir.path());
    });
    EXPECT_NE(message.find("lista.dat"), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
    EXPECT_EQ(dir.read("lista.dat"), old) << c.what;
    chmod(dir.path().c_str(), 0755);
    for (const auto& f : fs::directory_iterator(dir.path()))
      EXPECT_EQ(f.path().filename().string().find("lista.dat.new"), std::string::npos) << c.what;
  }
}

TEST(RankingFile, AListThatCannotBeReadOrDecodedIsKeptAsideNeverOverwritten) {
  const std::string good = textOf(ranking::writeRanking(descending(3, 30)));
  std::string damaged = good;
  damaged[1] = static_cast<char>(rankingShiftBase);  // the second byte decodes below 0
  struct Case {
    const char* what;
    std::string file;
    bool unreadable;  // mode 000 and read by the unprivileged user
  };
  const Case cases[] = {
      {"one damaged byte", damaged, false},
      {"larger than any list", std::string(3 << 20, 'x'), false},
      {"not readable by this user", good, true},
  };
  for (const Case& c : cases) {
    DataDir dir;
    dir.write("lista.dat", c.file);
    dir.write("lista.dat.bad", "an older one");
    if (c.unreadable) {
      ASSERT_EQ(chmod(dir.file("lista.dat").c_str(), 0), 0);
      ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    }
    const std::string result = test::inChild(c.unreadable, 0, [&] {
      Ranking r;
      ranking::loadRanking(r, dir.path());
      if (r.rankingCount != 0) return std::string("not empty");
      ranking::addResult(r, "Novi", 10);
      const std::string error = ranking::saveRanking(r, dir.path());
      return error.empty() ? r.damagedListKeptAs : error;
    });
    EXPECT_EQ(result, "lista.dat.bad.1") << c.what;
    chmod(dir.file("lista.dat.bad.1").c_str(), 0644);
    EXPECT_EQ(dir.read("lista.dat.bad.1"), c.file) << c.what;
    EXPECT_EQ(dir.read("lista.dat.bad"), "an older one") << c.what;
    EXPECT_EQ(dir.read("lista.dat"), textOf(ranking::writeRanking(listOf({entry("Novi", 10)})))) << c.what;
  }
}

TEST(RankingFile, AListDamagedAfterItWasReadIsKeptAsideAtTheSave) {
  DataDir dir;
  dir.write("lista.dat", textOf(ranking::writeRanking(descending(3, 30))));
  Ranking r;
  ranking::loadRanking(r, dir.path());
  ASSERT_EQ(r.rankingCount, 3);
  std::string damaged = dir.read("lista.dat");
  damaged[1] = static_cast<char>(rankingShiftBase);
  dir.write("lista.dat", damaged);
  ranking::addResult(r, "Novi", 10);
  EXPECT_EQ(ranking::saveRanking(r, dir.path()), "");
  EXPECT_EQ(r.damagedListKeptAs, "lista.dat.bad");
  EXPECT_EQ(dir.read("lista.dat.bad"), damaged);
  EXPECT_EQ(dir.read("lista.dat"), textOf(ranking::writeRanking(listOf({entry("Novi", 10)}))));
}

TEST(RankingFile, LinksAreNeverWrittenThroughByAccidentNorReplaced) {
  DataDir dir, elsewhere;
  // A link where a new file of ours might go: its target stays untouched.
  elsewhere.write("target", "precious");
  for (const char* name : {"lista.dat.new", "lista.dat.new-XXXXXX"})
    ASSERT_EQ(symlink(elsewhere.file("target").c_str(), dir.file(name).c_str()), 0);
  Ranking r;
  ranking::addResult(r, "Ana", 20);
  EXPECT_EQ(ranking::saveRanking(r, dir.path()), "");
  EXPECT_EQ(elsewhere.read("target"), "precious");
  EXPECT_FALSE(fs::is_symlink(dir.file("lista.dat")));
  EXPECT_EQ(dir.read("lista.dat"), textOf(ranking::writeRanking(listOf({entry("Ana", 20)}))));

  // A list that is itself a link is saved at its target, the link kept.
  DataDir linked;
  elsewhere.write("my-list", textOf(ranking::writeRanking(listOf({entry("Bora", 30)}))));
  ASSERT_EQ(symlink(elsewhere.file("my-list").c_str(), linked.file("lista.dat").c_str()), 0);
  Ranking l;
  ranking::loadRanking(l, linked.path());
  ranking::addResult(l, "Ana", 20);
  EXPECT_EQ(ranking::saveRanking(l, linked.path()), "");
  EXPECT_TRUE(fs::is_symlink(linked.file("lista.dat")));
  EXPECT_EQ(elsewhere.read("my-list"), textOf(ranking::writeRanking(listOf({entry("Bora", 30), entry("Ana", 20)}))));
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

TEST(RankingShutdown, AFailedSaveEndsWithStatusFourAndSaysSoInOneLine) {
  for (const std::string script : {quitScript, ""}) {
    DataDir dir;
    const std::string old = textOf(ranking::writeRanking(longNames()));
    dir.write("lista.dat", old);
    const test::BinaryRun run = test::runHeadless(dir, script, smallFileLimit);
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_TRUE(run.out.ends_with('\n')) << run.out;
    EXPECT_NE(run.out.find("lista.dat"), std::string::npos) << run.out;
    EXPECT_EQ(dir.read("lista.dat"), old);
  }
}

}  // namespace
}  // namespace kvz
