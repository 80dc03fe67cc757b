#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bank_check.h"
#include "bank_format.h"
#include "bank_tool.h"
#include "formats/dictionary.h"
#include "formats/encoding.h"

namespace kvz::bank {
namespace {

namespace fs = std::filesystem;

// Paths are formed by plain concatenation, so a report line that starts with a fixture's path can
// be built by the same call: fixture("bad/x.txt:3: ...") gives the path with its line number and
// message.
std::string fixture(const std::string& name) { return std::string(KVZ_BANK_FIXTURES) + "/" + name; }

// Binary mode keeps CR LF pairs as they are, which the bank comparisons depend on. A file that
// cannot be opened reads as an empty string, so a test that expects text still fails.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole content of an existing file; tests use this to put a new bank at the same
// path for one case after another.
void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Turns the UTF-8 literals of the tests into the program's own bytes. EXPECT stands here and not
// ASSERT, because GoogleTest's ASSERT macros return without a value and so cannot be used in a
// function that returns a string.
std::string program(std::string_view utf8) {
  auto r = encoding::fromUtf8(utf8);
  EXPECT_TRUE(r.ok) << utf8;
  return r.bytes;
}

// The fewest bytes any parse of text into literal bytes and dictionary
// matches takes, by trying every parse.
size_t bruteForceMinimum(std::string_view text, std::span<const DictionaryEntry> dictionary) {
  // The empty rest costs nothing and ends the recursion. The number of parses grows quickly with
  // the length, so this is fit for short texts only.
  if (text.empty()) return 0;
  // Taking the first byte as a literal is possible for any text, so best has a valid value before
  // the dictionary is tried.
  size_t best = 1 + bruteForceMinimum(text.substr(1), dictionary);
  // A match costs one byte whatever its length. "ta " costs 3 as literals but 1 when an entry "ta
  // " covers it whole.
  for (const DictionaryEntry& e : dictionary)
    if (text.starts_with(e.text)) best = std::min(best, 1 + bruteForceMinimum(text.substr(e.text.size()), dictionary));
  return best;
}

// The game's view of a bank: lines up to CR (the CR and one LF dropped), a
// line "**" ends a group, every other line is a record.
std::vector<std::vector<std::string>> gameGroups(std::string_view bank) {
  // One group is open from the start, as the first records of a bank have no separator before
  // them.
  std::vector<std::vector<std::string>> groups(1);
  size_t pos = 0;
  while (pos < bank.size()) {
    // A last line without CR runs to the end of the bank; pos then lands beyond the size, which
    // ends the loop.
    size_t cr = bank.find('\r', pos);
    if (cr == std::string_view::npos) cr = bank.size();
    std::string line(bank.substr(pos, cr - pos));
    // Exactly one LF is skipped. A second one would stay as the first byte of the next line and
    // spoil its count byte, so a malformed line end shows up in the comparison.
    pos = cr + 1;
    if (pos < bank.size() && bank[pos] == '\n') ++pos;
    // The comparison is exact: "** " with a trailing blank is taken as a record here.
    if (line == "**")
      groups.emplace_back();
    else
      groups.back().push_back(line);
  }
  // Each separator opens a new group, so six separators leave seven vectors; dropping the last
  // gives the six closed groups. Records after the last separator vanish with it.
  groups.pop_back();  // what follows the last separator
  return groups;
}

// The game's decoding of one record: fields after the count byte split on
// byte 1, each expanded once.
std::vector<std::string> gameFields(std::string_view record) {
  // The split runs on the packed bytes and the expansion follows field by field. For the record
  // 2,'P',1,'A',1,'B' the cuts fall at indexes 2, 4 and 6, giving "P", "A" and "B".
  std::vector<std::string> fields;
  size_t start = 1;
  // The loop goes one past the last byte so that the final field, which has no byte 1 behind it,
  // is stored too. The end test comes first in the condition and keeps record[i] within bounds.
  for (size_t i = 1; i <= record.size(); ++i) {
    if (i == record.size() || record[i] == 1) {
      fields.push_back(expandText(record.substr(start, i - start)));
      start = i + 1;
    }
  }
  return fields;
}

// ---- Compression ----

TEST(Compression, IsMinimalAndExpandsBack) {
  // Texts where matches nest, overlap or sit side by side: every pair of
  // dictionary texts, pairs joined by a letter, and words of real questions.
  std::vector<std::string> texts = {"",
                                    "a",
                                    "ta ",
                                    "sta ",
                                    "stata ",
                                    "sasa",
                                    "vq\261e ",
                                    "rvat",
                                    "nda da",
                                    program("питање је тачно"),
                                    program("Шта се слави на Видовдан?"),
                                    program("најдужа река Србије"),
                                    program("вршњаке Војводине")};
  // The pairs put each entry's end against each entry's start, where a match across the seam could
  // appear. The second form cuts the first letter off, so its rest must be packed by other means,
  // and the "k" keeps the two parts from joining directly.
  for (const DictionaryEntry& a : textDictionary) {
    for (const DictionaryEntry& b : textDictionary) {
      texts.push_back(std::string(a.text) + std::string(b.text));
      texts.push_back(std::string(a.text.substr(1)) + "k" + std::string(b.text));
    }
  }
  for (const std::string& text : texts) {
    // A text that holds a dictionary code is refused with an empty result, so the result has to be
    // tested before it is dereferenced.
    auto packed = compressText(text);
    ASSERT_TRUE(packed) << displayText(text);
    EXPECT_EQ(expandText(*packed), text);
    // Only the sizes are compared, since several parses can be equally short. Which of them is
    // chosen is pinned by the test of ties.
    ASSERT_EQ(packed->size(), bruteForceMinimum(text, textDictionary)) << displayText(text);
  }
}

TEST(Compression, BeatsTakingTheLongestMatchFirst) {
  // Every multi-letter text of the game's table starts with a consonant and
  // ends in a vowel or a blank, so no match can straddle another's end and
  // longest-first is minimal there; this table has the trap: "abc" first
  // would block "ab" + "cde".
  const std::array<DictionaryEntry, 3> trap{{{129, "abc"}, {130, "ab"}, {131, "cde"}}};
  // 0x82 is 130 ("ab") and 0x83 is 131 ("cde"), two bytes in all. Taking "abc" first would leave
  // "d" and "e" as literals and need three.
  EXPECT_EQ(compressText("abcde", trap), "\x82\x83");
  // The literal "x" in front and the "abc" at the end show that the choice is made at each
  // position: "abc" is left alone in the middle but used as 0x81 where nothing better follows.
  EXPECT_EQ(compressText("xabcdeabc", trap), "x\x82\x83\x81");
  // Shortest first is not minimal in the game's table: "ta" + blank would
  // take two bytes where "ta " takes one.
  EXPECT_EQ(compressText("ta "), "\xb2");
}

TEST(Compression, TiesAreDeterministicAndCodesAreNeverKept) {
  // 249 and 252 both stand for "sa": the earlier entry wins.
  EXPECT_EQ(compressText("sasa"), "\xf9\xf9");
  // A byte that is itself a code would be expanded by the game.
  EXPECT_FALSE(compressText("a\256b"));
  EXPECT_EQ(compressText("\xad\x83"), "\xad\x83");  // continuation bytes are no codes
}

// Encodes one question and reads it back with gameFields. The count byte holds the number of
// answers, 4 here, while the record has 5 fields because the question comes first.
TEST(Record, CountByteIsRawAndFieldsExpandBack) {
  Question q;
  q.question = program("Која река протиче кроз Београд поред Дунава?");
  q.answers = {program("Сава"), program("Морава"), program("Дрина"), program("Тиса")};
  auto record = encodeRecord(q);
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)[0], '\x04');
  Group alone;
  alone.questions = {q};
  // The 6 bytes taken off are what surrounds a lone record in a bank of one group: CR LF after the
  // record, then "**" with its own CR LF. What remains is the record without packing.
  EXPECT_LT(record->size(), writeUncompressedBank({alone}).size() - 6);  // the dictionary took effect
  // A CR inside a record would end the line early for the reader of the bank and shift all that
  // follows.
  EXPECT_EQ(record->find_first_of("\r\n"), std::string::npos);
  std::vector<std::string> expected{q.question};
  expected.insert(expected.end(), q.answers.begin(), q.answers.end());
  EXPECT_EQ(gameFields(*record), expected);

  // One answer is below the minimum of two, so encoding must fail and give the reason through the
  // second argument.
  q.answers.resize(1);
  std::string why;
  EXPECT_FALSE(encodeRecord(q, &why));
  EXPECT_NE(why.find("1 answers"), std::string::npos);
}

// ---- The tool ----

struct RunResult {
  // 0 stands for success, also when warnings or notes were written to err; 1 stands for a run that
  // found problems.
  int status;
  std::string out;
  std::string err;
};

// Gives each test its own directory and a font in it, so tests cannot see each other's banks. All
// output paths lie below dir_, which TearDown removes with its content.
class BankToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters in place, so the string must be
    // modifiable and holds the real path only after the call.
    std::string pattern = (fs::temp_directory_path() / "kvz_bank_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The font is written into dir_, so this has to follow the assignment above.
    font_ = makeFont(8);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A font file whose width table gives every code the same advance.
  std::string makeFont(int width) {
    // All bytes outside the width table stay zero, as the tests need the widths only. With one
    // advance for all codes a text's width is its byte count times that number, for example 59
    // bytes at 8 px make 472 px.
    std::string bytes(fontFileSize, '\0');
    for (size_t c = 0; c < 256; ++c) bytes[widthTableOffset + c] = static_cast<char>(width);
    // The width is part of the name, so fonts of different widths can lie side by side without
    // replacing each other.
    const fs::path path = dir_ / ("font" + std::to_string(width) + ".fnt");
    writeBytes(path, bytes);
    return path.string();
  }

  RunResult run(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    int status = runBankTool(args, out, err);
    return {status, out.str(), err.str()};
  }

  // The position in the list is the group number minus one; tests that swap or drop a file by
  // index count on this.
  static std::vector<std::string> goodSources() {
    std::vector<std::string> files;
    for (int n = 1; n <= 6; ++n) files.push_back(fixture("good/grupa" + std::to_string(n) + ".txt"));
    return files;
  }

  // The length header goes to the same path in each build of a test, so a second build meets the
  // header of the first. The sources come after all options.
  RunResult build(const std::vector<std::string>& sources, const fs::path& out, const std::string& minSizes) {
    std::vector<std::string> args{
        "build",       "--font", font_, "--out", out.string(), "--length-header", (dir_ / "bank_length.h").string(),
        "--min-sizes", minSizes};
    args.insert(args.end(), sources.begin(), sources.end());
    return run(args);
  }

  fs::path dir_;
  std::string font_;
};

// One minimum for each of the six groups, in order. The fixtures are far smaller than a real bank,
// and the 0 at the end accepts a group 6 without questions.
constexpr const char* goodMinSizes = "1,1,1,1,1,0";

TEST_F(BankToolTest, SourceToBankToSourceGivesTheSameText) {
  const fs::path bank = dir_ / "PITANJA.DAT";
  RunResult b = build(goodSources(), bank, goodMinSizes);
  ASSERT_EQ(b.status, 0) << b.err;
  // The texts pass through encoding, packing and back, so the byte comparison below also covers
  // header lines, blank lines and the order of the answers in the fixtures.
  RunResult d = run({"decompile", bank.string(), (dir_ / "back").string()});
  ASSERT_EQ(d.status, 0) << d.err;
  for (const std::string& source : goodSources())
    EXPECT_EQ(readBytes(dir_ / "back" / fs::path(source).filename()), readBytes(source)) << source;
  // This extra file is for records behind the last separator, of which a built bank has none.
  EXPECT_FALSE(fs::exists(dir_ / "back" / "ostatak.txt"));
}

TEST_F(BankToolTest, BankToSourceToBankGivesTheSameBytes) {
  // The provisional bank too: it is larger and has every answer count.
  ASSERT_EQ(run({"provisional", (dir_ / "prov").string()}).status, 0);
  std::vector<std::string> provisional;
  for (int n = 1; n <= 6; ++n) provisional.push_back((dir_ / "prov" / ("grupa" + std::to_string(n) + ".txt")).string());
  for (const auto& [sources, sizes] : {std::pair{goodSources(), std::string(goodMinSizes)},
                                       std::pair{provisional, std::string("60,30,75,60,60,15")}}) {
    const fs::path first = dir_ / "first.DAT";
    const fs::path second = dir_ / "second.DAT";
    ASSERT_EQ(build(sources, first, sizes).status, 0);
    ASSERT_EQ(run({"decompile", first.string(), (dir_ / "src").string()}).status, 0);
    std::vector<std::string> decompiled;
    for (int n = 1; n <= 6; ++n) decompiled.push_back((dir_ / "src" / ("grupa" + std::to_string(n) + ".txt")).string());
    RunResult again = build(decompiled, second, sizes);
    ASSERT_EQ(again.status, 0) << again.err;
    // Equal bytes need more than equal texts: the packing must choose the same codes both times.
    EXPECT_EQ(readBytes(second), readBytes(first));
  }
}

TEST_F(BankToolTest, GameReadsBackTheSourceTexts) {
  const fs::path bank = dir_ / "PITANJA.DAT";
  ASSERT_EQ(build(goodSources(), bank, goodMinSizes).status, 0);
  // Reads the bank with the local decoder only, so a mistake shared by the tool's writer and its
  // own reader would still be seen.
  const auto groups = gameGroups(readBytes(bank));
  ASSERT_EQ(groups.size(), 6u);
  for (size_t g = 0; g < groups.size(); ++g) {
    // The source's "? ", "+ " and "- " lines in order are the fields.
    std::ifstream in(goodSources()[g]);
    std::vector<std::vector<std::string>> expected;
    // A "? " line opens a new list before its text is stored, so the first field line of a file
    // must be a question; expected.back() would otherwise have no element. The order matches the
    // record only when the "+" line comes first, since the parser moves the correct answer to the
    // front.
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("? ")) expected.emplace_back();
      if (line.starts_with("? ") || line.starts_with("+ ") || line.starts_with("- "))
        expected.back().push_back(program(line.substr(2)));
    }
    ASSERT_EQ(groups[g].size(), expected.size()) << "group " << g + 1;
    for (size_t r = 0; r < expected.size(); ++r) {
      const std::string& record = groups[g][r];
      // The count byte leaves the question out, hence one less than the number of fields.
      EXPECT_EQ(static_cast<size_t>(record[0]), expected[r].size() - 1);
      EXPECT_EQ(gameFields(record), expected[r]);
    }
  }
}

TEST_F(BankToolTest, LengthHeaderIsRewrittenOnlyWhenTheLengthChanges) {
  const fs::path bank = dir_ / "PITANJA.DAT";
  const fs::path header = dir_ / "bank_length.h";
  ASSERT_EQ(build(goodSources(), bank, goodMinSizes).status, 0);
  EXPECT_EQ(readBytes(header),
            "#pragma once\n#include <cstdint>\nnamespace kvz { inline constexpr uint32_t "
            "expectedBankLength = " +
                std::to_string(fs::file_size(bank)) + "; }\n");
  // The header is dated an hour back, so a rewrite would show even where file times are coarse.
  // The second build gives the same bank length and must leave the date alone.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(header, old);
  ASSERT_EQ(build(goodSources(), bank, goodMinSizes).status, 0);
  EXPECT_EQ(fs::last_write_time(header), old);

  // One question less: a new length.
  std::vector<std::string> sources = goodSources();
  // The fixture for group 2 has two questions and this one has a single question, which still
  // meets the minimum of 1, so the build succeeds with a shorter bank.
  sources[1] = (dir_ / "grupa2.txt").string();
  writeBytes(sources[1], "# Група 2: Географија\n\n? Где је Копаоник?\n+ У Србији\n- У Грчкој\n");
  ASSERT_EQ(build(sources, bank, goodMinSizes).status, 0);
  EXPECT_NE(fs::last_write_time(header), old);
  EXPECT_NE(readBytes(header).find("= " + std::to_string(fs::file_size(bank)) + ";"), std::string::npos);
}

TEST_F(BankToolTest, BuildRefusesAProblemAndWritesNothing) {
  const fs::path bank = dir_ / "PITANJA.DAT";
  // The old content stands for a bank from an earlier build; a refused build must leave it
  // untouched.
  writeBytes(bank, "old");
  std::vector<std::string> sources = goodSources();
  sources[0] = fixture("bad/latin_letter.txt");
  RunResult r = build(sources, bank, goodMinSizes);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("latin_letter.txt:4: column 3: Latin letter 'X' U+0058"), std::string::npos) << r.err;
  EXPECT_EQ(readBytes(bank), "old");
  EXPECT_FALSE(fs::exists(dir_ / "bank_length.h"));
  // Counting the entries also catches a temporary file left behind, which the checks of named
  // files would miss.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);  // font and old bank

  sources = goodSources();
  // Index 2 is the file of group 3. A build needs a source for each of the six groups.
  sources.erase(sources.begin() + 2);
  r = build(sources, bank, goodMinSizes);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no source holds group 3"), std::string::npos) << r.err;
  EXPECT_EQ(readBytes(bank), "old");
}

// One run of the check command with a message it must give. The expected text starts with the
// fixture's name, and the defaults switch off the group sizes so that a single small file can be
// checked for one fault.
struct CheckCase {
  const char* name;
  std::vector<std::string> files;  // fixtures
  std::string expected;            // a line of the report, after the fixture directory
  int fontWidth = 8;
  const char* minSizes = "0,0,0,0,0,0";
};

TEST_F(BankToolTest, CheckReportsEachFaultOfTheSources) {
  // The widths follow from the bytes. The wide answer has 59 bytes, within the limit of 60, but 59
  // * 8 = 472 px exceeds 462. The question line has 61 bytes, which at 8 px would be 488 and fit
  // into 492, so that case uses a font of 9 px and gets 549. Texts that end in "first at " stop
  // before a path that depends on the machine.
  const std::vector<CheckCase> cases = {
      {"Latin letter", {"bad/latin_letter.txt"}, "bad/latin_letter.txt:4: column 3: Latin letter 'X' U+0058"},
      {"one answer", {"bad/one_answer.txt"}, "bad/one_answer.txt:3: question has 1 answer; 2 to 4"},
      {"five answers", {"bad/five_answers.txt"}, "bad/five_answers.txt:3: question has 5 answers; 2 to 4"},
      {"no '+'", {"bad/no_correct.txt"}, "bad/no_correct.txt:3: question has no correct answer"},
      {"two '+'", {"bad/two_correct.txt"}, "bad/two_correct.txt:5: second correct answer"},
      {"no header", {"bad/no_header.txt"}, "bad/no_header.txt:1: missing header"},
      {"no blank line", {"bad/no_blank_line.txt"}, "bad/no_blank_line.txt:6: missing blank line before this question"},
      {"stray line", {"bad/stray_line.txt"}, "bad/stray_line.txt:7: stray line '**'"},
      {"duplicate",
       {"bad/duplicate.txt"},
       "bad/duplicate.txt:7: duplicate question \"Које године је вођена Косовска битка?\"; first at "},
      {"duplicate across files",
       {"good/grupa1.txt", "bad/duplicate_of_good.txt"},
       "bad/duplicate_of_good.txt:3: duplicate question \"Ко је предводио Први српски устанак?\""},
      {"small group",
       {"good/grupa2.txt"},
       "good/grupa2.txt:1: group 2 has 2 questions; at least 45 are needed",
       8,
       "90,45,113,90,90,23"},
      {"question of six lines", {"bad/long_question.txt"}, "bad/long_question.txt:3: question \"Ова реченица је дуга"},
      {"answer over 60 bytes",
       {"bad/long_answer.txt"},
       "bad/long_answer.txt:4: answer \"1389. године, у време кнеза Лазара и султана Мурата, на Видовдан\" is 66 bytes "
       "long"},
      {"too wide answer",
       {"bad/wide_answer.txt"},
       "bad/wide_answer.txt:4: answer \"1389. године, у време кнеза Лазара и султана Мурата првог\" is 472 px wide; at "
       "most 462 fit"},
      {"too wide question line",
       {"bad/wide_question.txt"},
       "bad/wide_question.txt:3: question line 1 \"Које године је вођена Косовска битка и ко је у њој предводио\" is "
       "549 px wide; at most 492 fit",
       9},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"check", "--font", makeFont(c.fontWidth), "--min-sizes", c.minSizes};
    for (const std::string& f : c.files) args.push_back(fixture(f));
    RunResult r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(fixture(c.expected)), std::string::npos) << r.err;
  }
  // The counter-check: clean files give status 0. Groups 2 to 5 have a minimum of 1 but no source
  // here, so check, unlike build, accepts a partial set of files.
  RunResult good = run(
      {"check", "--font", font_, "--min-sizes", goodMinSizes, fixture("good/grupa1.txt"), fixture("good/grupa6.txt")});
  EXPECT_EQ(good.status, 0) << good.err;
}

TEST_F(BankToolTest, CheckReportsEveryProblemNotJustTheFirst) {
  // No minimum sizes are given, so the tool's own default applies and the single question of group
  // 1 is reported as well. The other messages come from different columns of one line and from a
  // second file.
  RunResult r = run({"check", fixture("bad/latin_letter.txt"), fixture("bad/two_correct.txt")});
  EXPECT_EQ(r.status, 1);
  for (const char* expected : {":4: column 3: Latin letter 'X'", ":4: column 4: Latin letter 'I'",
                               ":4: column 5: Latin letter 'V'", "two_correct.txt:5:", "group 1 has 1 question;"})
    EXPECT_NE(r.err.find(expected), std::string::npos) << expected << "\n" << r.err;
}

TEST(SourceLayout, ReportsFaultsOfTheCanonicalLayout) {
  const std::string header = "# Група 1: Историја\n";
  const std::string record = "? Питање?\n+ Да\n- Не\n";
  struct Case {
    std::string content;
    int line;
    std::string message;
  } cases[] = {
      {header + "\n" + record + "\n", 6, "blank line at the end of the file"},
      {header + "\n" + record + "\n\n" + record, 7, "extra blank line"},
      {header + "\n" + record.substr(0, record.size() - 1), 5, "does not end with a newline"},
      {"# Група 1: Историја\r\n\r\n" + record, 1, "CR LF"},
      {header + record, 2, "missing blank line after the header"},
      {"# Група 1: Историја и још нешто\n\n" + record, 1, "differs from group 1's theme 'Историја'"},
      {"# Група 9: Историја\n\n" + record, 1, "group number 9 outside 1..7"},
      {header + "\n? Питање?\n+ Да\n- \n", 5, "empty answer"},
      {header + "\n? Питање „тачно“?\n+ Да\n- Не\n", 3,
       "column 10: character '„' U+201E cannot be written in the program's encoding; use '\"'"},
      {header + "\n? Питање@\n+ Да\n- Не\n", 3, "character '@' U+0040 is a letter code"},
      {header + "\n+ Да\n", 3, "answer line without a question"},
      {header + "\n" + record + "= Да\n", 6, "review mark needs the other question's right answer and a reason"},
      {header + "\n" + record + "=  | зашто\n", 6, "review mark needs"},
      {header + "\n? Питање?\n+ Да\n= Не | зашто\n- Не\n", 6, "answer after a review mark"},
      {header + "\n= Да | зашто\n", 3, "review mark without a question"},
  };
  for (const Case& c : cases) {
    Diagnostics problems;
    parseSource("s.txt", c.content, problems);
    bool found = false;
    // Line and text must belong to the same diagnostic. Further diagnostics are allowed, as one
    // fault can cause others.
    for (const Diagnostic& d : problems)
      found = found || (d.line == c.line && d.message.find(c.message) != std::string::npos);
    EXPECT_TRUE(found) << c.content << "\nwanted line " << c.line << ": " << c.message << "\ngot "
                       << (problems.empty() ? "nothing" : formatDiagnostic(problems.front()));
  }
  Diagnostics none;
  Group g = parseSource("s.txt", header + "\n" + record + "\n" + record.substr(0, 10) + "\n- Можда\n+ Да\n", none);
  // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
  // empty list.
  EXPECT_TRUE(none.empty()) << formatDiagnostic(none.front());
  ASSERT_EQ(g.questions.size(), 2u);
  EXPECT_EQ(g.questions[1].answers.front(), program("Да"));  // the correct answer comes first
  // The line numbers are reordered together with the answers, so a message about an answer still
  // points to its own line.
  EXPECT_EQ(g.questions[1].answerLines, (std::vector<int>{9, 8}));
}

// Six empty groups behind the given record lines, CR LF ended.
std::string bankOf(const std::vector<std::string>& before, int separators = 6,
                   const std::vector<std::string>& after = {}) {
  // Records in before fall into group 1, since no separator precedes them, and those in after
  // follow the last one. bankOf({ok}) gives seven lines: the record, then six separators, with
  // groups 2 to 6 empty.
  std::string bank;
  for (const std::string& r : before) bank += r + "\r\n";
  for (int i = 0; i < separators; ++i) bank += "**\r\n";
  for (const std::string& r : after) bank += r + "\r\n";
  return bank;
}

TEST_F(BankToolTest, CheckReportsEachFaultOfABank) {
  // The separators are written as octal \001, which ends after three digits. A hex escape would
  // swallow the following letter: "\x01A" is the single byte 0x1A.
  const std::string ok = "\x02P\001A\001B";
  struct Case {
    const char* name;
    std::string bank;
    std::string expected;
    const char* minSizes = "0,0,0,0,0,0";
  } cases[] = {
      {"count byte", bankOf({"\x05P\001A\001B"}), ":1: count byte 5 outside 2..4"},
      {"field count", bankOf({"\x03P\001A\001B"}), ":1: record has 3 fields; its count byte 3 needs 4"},
      {"separator with a blank", bankOf({"** "}),
       ":1: count byte 42 outside 2..4 (a group separator is exactly \"**\")"},
      {"records after the last separator", bankOf({}, 6, {ok, ok}),
       ":7: 2 records after the last group separator, in no group"},
      {"eight separators", bankOf({}, 8), ":8: more than 7 group separators"},
      {"five groups", bankOf({}, 5), ": the bank has 5 groups; the game needs 6"},
      {"801 records", bankOf(std::vector<std::string>(801, ok)),
       ": the bank has 801 records; the game holds at most 800"},
      {"CR without LF", ok + "\r" + bankOf({}), ":1: CR without LF"},
      {"no CR LF at the end", bankOf({}) + ok, ":7: the last line does not end in CR LF"},
      {"control byte", bankOf({"\x02P\001A\x1a\001B"}), ":1: field 2: byte 0x1A is no text"},
      {"duplicate", bankOf({ok, "\x02P\001B\001A"}), ":2: duplicate question \"П\"; first at "},
      {"small group", bankOf({ok}), ":3: group 2 has 0 questions; at least 1 are needed", "1,1,0,0,0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bank = dir_ / "PITANJA.DAT";
    writeBytes(bank, c.bank);
    RunResult r = run({"check", "--font", font_, "--min-sizes", c.minSizes, bank.string()});
    EXPECT_EQ(r.status, 1);
    // The path is part of the search, so the text must follow directly on the file name and a
    // number such as ":1:" cannot match elsewhere in the report.
    EXPECT_NE(r.err.find(bank.string() + c.expected), std::string::npos) << r.err;
  }
}

TEST_F(BankToolTest, DecompileKeepsRecordsAfterTheLastSeparatorApart) {
  const fs::path bank = dir_ / "PITANJA.DAT";
  // One record lies in group 1 and one behind the sixth separator. Both have the same question, so
  // the answers tell which file each went to.
  writeBytes(bank, bankOf({"\x02P\001A\001B"}, 6, {"\x02P\001B\001V"}));
  RunResult r = run({"decompile", bank.string(), (dir_ / "out").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("note: 1 record after the last group separator"), std::string::npos);
  EXPECT_EQ(readBytes(dir_ / "out" / "grupa1.txt"), "# Група 1: Историја\n\n? П\n+ А\n- Б\n");
  // An empty group still gets its file, with the header line alone and no blank line after it.
  EXPECT_EQ(readBytes(dir_ / "out" / "grupa6.txt"), "# Група 6: Тешка питања из свих области\n");
  EXPECT_NE(readBytes(dir_ / "out" / "ostatak.txt").find("\n? П\n+ Б\n- В\n"), std::string::npos);

  // With a malformed record nothing may be written; even the output directory must not have been
  // created.
  writeBytes(bank, bankOf({"\x05P\001A\001B"}));
  r = run({"decompile", bank.string(), (dir_ / "refused").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(dir_ / "refused"));
}

TEST_F(BankToolTest, ProvisionalBankHasTheGroupsTheGameNeeds) {
  ASSERT_EQ(run({"provisional", (dir_ / "prov").string()}).status, 0);
  std::vector<std::string> sources;
  for (int n = 1; n <= 6; ++n) sources.push_back((dir_ / "prov" / ("grupa" + std::to_string(n) + ".txt")).string());
  const fs::path bank = dir_ / "PITANJA.DAT";
  // The minimums are the exact sizes expected below, so the build itself fails if a group is too
  // small, and the comparison catches one that is too large.
  RunResult b = build(sources, bank, "60,30,75,60,60,15");
  ASSERT_EQ(b.status, 0) << b.err;
  const auto groups = gameGroups(readBytes(bank));
  std::vector<size_t> sizes;
  for (const auto& g : groups) sizes.push_back(g.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{60, 30, 75, 60, 60, 15}));
  // Group 2 must contain records with two, three and four answers, so that the provisional bank
  // covers each count the game allows.
  std::set<char> counts;
  for (const std::string& record : groups[1]) counts.insert(record[0]);
  EXPECT_EQ(counts, (std::set<char>{2, 3, 4}));
  // Both indexes start at zero: groups[1] is group 2 and its record 16 is question 17.
  EXPECT_EQ(gameFields(groups[1][16])[0], program("Питање 17 из групе 2?"));
}

TEST_F(BankToolTest, StatsAgreeForSourcesAndTheirBank) {
  const fs::path bank = dir_ / "PITANJA.DAT";
  ASSERT_EQ(build(goodSources(), bank, goodMinSizes).status, 0);
  std::vector<std::string> args{"stats"};
  for (const std::string& s : goodSources()) args.push_back(s);
  RunResult fromSources = run(args);
  RunResult fromBank = run({"stats", bank.string()});
  ASSERT_EQ(fromSources.status, 0) << fromSources.err;
  ASSERT_EQ(fromBank.status, 0) << fromBank.err;
  const std::string bankLine = "  bank: ";
  // The comparison starts at the first group, as what comes before may differ between six source
  // files and one bank. substr would throw if the report had no "  group 1".
  auto tail = [&](const std::string& s) { return s.substr(s.find("  group 1")); };
  EXPECT_EQ(tail(fromSources.out), tail(fromBank.out));
  EXPECT_NE(fromBank.out.find("  group 1 (Историја): 3 questions\n"), std::string::npos) << fromBank.out;
  EXPECT_NE(fromBank.out.find("  total: 9 questions in 6 groups\n"), std::string::npos);
  EXPECT_NE(fromBank.out.find(" with it, "), std::string::npos);
  // The size that stats computes for the packed bank must be the real size of the file that build
  // wrote.
  EXPECT_NE(fromBank.out.find(std::to_string(fs::file_size(bank)) + " with it"), std::string::npos);
}

// ---- The editor's lint ----

struct LintCase {
  const char* fixtureName;            // under lint/
  std::vector<std::string> reported;  // lines of the report, after the fixture's path
  std::vector<std::string> silent;    // "NAME:LINE:" prefixes that must not be reported
  int status = 1;                     // 0 when only warnings are expected
};

TEST_F(BankToolTest, LintReportsEachRuleWithFileAndLine) {
  // Each fixture mixes faulty questions with similar ones that are allowed, so a rule is tested
  // for both what it reports and what it leaves alone. In '?\?' the backslash keeps the two marks
  // and the quote from being read as a trigraph.
  const std::vector<LintCase> cases = {
      {"quotes.txt",
       {":3: question \"Ко је написао роман \"Нечиста крв?\" has an unpaired quotation mark",
        ":9: answer \"\"Иво Андрић\" has an unpaired quotation mark"},
       {":7:", ":8:"}},
      {"capitals.txt",
       {":5: answer \"ибар\" starts with a small letter; answers start with a capital",
        ":6: answer \"\"морава\"\" starts with a small letter"},
       {":4:", ":9:", ":10:"}},  // a question about letter case keeps its small letters
      {"spacing.txt",
       {":3: question \"Које године је вођена  Косовска битка?\" has two blanks in a row",
        ":5: answer \"1371 ,\" ends in ','", ":5: answer \"1371 ,\" has a blank before ','",
        ":8: question \"Ко је предводио Први српски устанак ?\" has a blank before '?'",
        ":10: answer \"Милош Обреновић,\" ends in ','",
        ":12: question \"Који устанак је почео 1804. године??\" has doubled punctuation '?\?'",
        ":18: answer \"Земаљско,оба\" has no blank after ','",
        ":20: question \"Ко је написао \" Горски вијенац\"?\" has a blank after an opening quotation mark",
        ":24: question \"Ово питање нема знак питања\" does not end in a question mark"},
       {":16:", ":4:", ":9:"}},  // an ellipsis is no doubled full stop
      {"giveaway.txt",
       {":3: warning: the right answer \"Иконостас\" is the only choice that shares a stem with \"иконама\" of the "
        "question: it gives itself away"},
       {":8:", ":13:"},  // a wrong choice shares the stem too; no stem shared
       0},
      {"near_duplicate.txt",
       {":11: question \"На којим олимпијским играма је одбојкашка репрезентација Југославије освојила злато?\" is "
        "nearly the same as \"На којим олимпијским играма је фудбалска репрезентација Југославије освојила злато?\" "
        "at "},
       {":7:", ":16:", ":20:"}},  // texts of one short pattern with different subjects
      {"spoilers.txt",
       {":8: warning: question \"Ко је предводио српско изасланство на Берлинском конгресу?\" names \"На Берлинском "
        "конгресу\", the right answer of \"На ком конгресу је 1878. године призната независност Србије?\" at ",
        ":18: warning: the choices of \"Ко је водио ватерполисте Србије до олимпијског злата 2016. године?\" and of "
        "\"Ко је водио одбојкашице Србије до светске титуле 2018. године?\" at ",
        ":47: warning: review mark \"= Наисус\" names no question"},
       // each pair once; Београд, which five questions name, is no spoiler;
       // years, even two that swap places as wrong choices, are none; a
       // reviewed pair
       {":3:", ":13:", ":23:", ":28:", ":33:", ":38:", ":43:", ":49:", ":54:", ":60:", ":65:"},
       0},
  };
  for (const LintCase& c : cases) {
    SCOPED_TRACE(c.fixtureName);
    const std::string path = fixture(std::string("lint/") + c.fixtureName);
    // Minimums of zero keep the size of the fixture out of the result, so the status depends on
    // the lint alone.
    RunResult r = run({"check", "--font", font_, "--min-sizes", "0,0,0,0,0,0", path});
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const std::string& line : c.reported)
      EXPECT_NE(r.err.find(path + line), std::string::npos) << line << "\n" << r.err;
    for (const std::string& line : c.silent)
      EXPECT_EQ(r.err.find(path + line), std::string::npos) << line << "\n" << r.err;
  }
}

TEST_F(BankToolTest, BuildShowsLintWarningsAndStillWritesTheBank) {
  const fs::path bank = dir_ / "PITANJA.DAT";
  std::vector<std::string> sources = goodSources();
  // Index 3 is the place of group 4, so the fixture has to carry the header of that group for the
  // set to be complete.
  sources[3] = fixture("lint/giveaway.txt");
  RunResult r = build(sources, bank, goodMinSizes);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("giveaway.txt:3: warning: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("0 problems found, 1 warning"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(bank));

  sources[3] = fixture("lint/quotes.txt");  // an error of the lint stops the build
  // The first build left a bank here; without removing it the last check could not show that the
  // refused build wrote none.
  fs::remove(bank);
  EXPECT_EQ(build(sources, bank, goodMinSizes).status, 1);
  EXPECT_FALSE(fs::exists(bank));
}

TEST_F(BankToolTest, RequiringReviewTurnsUnreviewedPairsIntoProblems) {
  const std::string path = fixture("lint/spoilers.txt");
  RunResult r = run({"check", "--require-reviewed", "--min-sizes", "0,0,0,0,0,0", path});
  EXPECT_EQ(r.status, 1);
  // The same three findings appear as warnings when the option is absent. Here the text follows
  // the line number without "warning: ", which shows the changed severity.
  for (const char* line : {":8: question ", ":18: the choices of ", ":47: review mark "})
    EXPECT_NE(r.err.find(path + line), std::string::npos) << line << "\n" << r.err;
  // The newline right after "found" matters: a count of remaining warnings would stand there, as
  // in "0 problems found, 1 warning".
  EXPECT_NE(r.err.find("3 problems found\n"), std::string::npos) << r.err;
}

TEST_F(BankToolTest, DecompileKeepsTheReviewMarksOfTheSourcesItReplaces) {
  std::vector<std::string> sources = goodSources();
  sources[0] = fixture("lint/spoilers.txt");
  const fs::path bank = dir_ / "PITANJA.DAT";
  // The spoiler findings are warnings without the option, so the build goes through and the bank
  // holds these questions as group 1.
  ASSERT_EQ(build(sources, bank, goodMinSizes).status, 0);

  // Into an empty directory: the bank holds no marks.
  RunResult fresh = run({"decompile", bank.string(), (dir_ / "fresh").string()});
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(readBytes(dir_ / "fresh" / "grupa1.txt").find("\n= "), std::string::npos);

  // Over the sources, the marks stay on their questions, also when a
  // question now lives in another group's file.
  const fs::path src = dir_ / "src";
  fs::create_directories(src);
  // The marked source is stored under the name of group 2 while the bank has its questions in
  // group 1. The marks can only reach grupa1.txt if they are found by question and not by file
  // name.
  fs::copy_file(fixture("lint/spoilers.txt"), src / "grupa2.txt");
  RunResult kept = run({"decompile", bank.string(), src.string()});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(readBytes(src / "grupa1.txt"), readBytes(fixture("lint/spoilers.txt")));
  EXPECT_NE(kept.out.find("2 review marks kept"), std::string::npos) << kept.out;
}

}  // namespace
}  // namespace kvz::bank
