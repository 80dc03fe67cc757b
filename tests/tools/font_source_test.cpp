// The font source parser, the font file layout and the tool's handling of bad
// input.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/wait.h>

#include "font.h"
#include "formats/joined.h"

namespace kvz::font {
namespace {

// Checks the font code at two levels. The FontSource and FontFile tests call the parser,
// formatter, encoder and decoder directly on small inputs made here, while the FontTool tests run
// the real program through the shell and judge it by exit status, stderr and the files it leaves.
// Text from rows has the given first row and empty rows below it, fourteen in all unless a test
// asks for fewer, so a fault put in the first row has a known line number. A LoadResult carries a
// font on success and an error text otherwise, so font is checked before it is used.
std::string rows(std::string_view first = "#.......", int count = cellHeight) {
  std::string out;
  for (int r = 0; r < count; ++r) out += std::string(r == 0 ? first : "........") + "\n";
  return out;
}

const std::string header = "default-advance 8\n";

// A file that cannot be opened reads as an empty string, with no error raised.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontSource, ReadsGlyphsAndGivesOmittedCodesTheDefault) {
  // Codes need not ascend: 0x21 comes last here. A comment may stand between glyphs but not among
  // rows, where it would be measured as a row.
  const std::string text = "; a comment\n\ndefault-advance 5\n\nglyph 0x41 advance 8 А\n" + rows("#......#") +
                           "; between glyphs\nglyph 0x84 advance 0 right part of Д\n" + rows(".#.#.#.#") +
                           "glyph 0x21 advance 16\n" + rows("........");
  LoadResult r = parseSource(text, "f.txt");
  ASSERT_TRUE(r.font) << r.error;
  const Font& f = *r.font;
  EXPECT_EQ(f.rows[0x41][0], 0x81);  // bit 7 is the leftmost column
  EXPECT_EQ(f.rows[0x41][1], 0);
  // Inked columns 1, 3, 5 and 7, counted from 0, give 0x40 + 0x10 + 0x04 + 0x01 = 0x55.
  EXPECT_EQ(f.rows[0x84][0], 0x55);
  EXPECT_EQ(f.advance[0x41], 8);
  // A written advance of 0 is a real width and must not be replaced by the default 5.
  EXPECT_EQ(f.advance[0x84], 0);
  EXPECT_EQ(f.advance[0x21], 16);
  EXPECT_EQ(f.advance[0x42], 5);
  EXPECT_FALSE(f.hasInk(0x42));
}

TEST(FontSource, AcceptsWindowsLineEnds) {
  std::string text = header + "glyph 0x30 advance 6 0\n" + rows("##......");
  std::string crlf;
  // Were the carriage return kept, every row would be nine characters long and be refused.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  LoadResult r = parseSource(crlf, "f.txt");
  ASSERT_TRUE(r.font) << r.error;
  EXPECT_EQ(r.font->rows['0'][0], 0xC0);
}

struct BadSource {
  const char* what;
  std::string text;
  // Only the beginning of the message is compared, so a case may leave off its tail.
  std::string error;
};

TEST(FontSource, RejectsMalformedSourcesWithFileAndLine) {
  const std::string glyphA = "glyph 0x41 advance 8 А\n";
  const BadSource cases[] = {
      {"short row", header + glyphA + rows("#......"), "f.txt:3: row has 7 characters, expected 8"},
      {"long row", header + glyphA + rows("#.......#"), "f.txt:3: row has 9 characters, expected 8"},
      {"trailing blank", header + glyphA + rows("#....... "), "f.txt:3: row has 9 characters"},
      {"bad character", header + glyphA + rows("#..x...."), "f.txt:3: bad character 'x' in row"},
      {"comment among rows", header + glyphA + "; oops\n" + rows(), "f.txt:3: row has 6 characters"},
      {"duplicate code", header + glyphA + rows() + "glyph 0x41 advance 7 А\n" + rows(),
       "f.txt:17: duplicate glyph 0x41 (first at line 2)"},
      {"rows cut by the next header", header + glyphA + rows("#.......", 13) + "glyph 0x42 advance 7 Б\n" + rows(),
       "f.txt:2: glyph 0x41 has 13 of 14 rows"},
      {"rows cut by the end", header + glyphA + rows("#.......", 3), "f.txt:2: glyph 0x41 has 3 of 14 rows"},
      {"advance too large", header + "glyph 0x41 advance 17 А\n" + rows(), "f.txt:2: advance 17 is outside 0..16"},
      {"negative advance", header + "glyph 0x41 advance -1 А\n" + rows(), "f.txt:2: bad advance \"-1\""},
      {"advance not a number", header + "glyph 0x41 advance 8x А\n" + rows(), "f.txt:2: bad advance \"8x\""},
      {"code without 0x", header + "glyph 41 advance 8 А\n" + rows(), "f.txt:2: bad code \"41\""},
      {"code of three digits", header + "glyph 0x141 advance 8\n" + rows(), "f.txt:2: bad code \"0x141\""},
      {"code not hex", header + "glyph 0xG1 advance 8\n" + rows(), "f.txt:2: bad code \"0xG1\""},
      {"no advance word", header + "glyph 0x41 8 А\n" + rows(), "f.txt:2: expected \"glyph 0xHH advance N name\""},
      {"letter misnamed", header + "glyph 0x41 advance 8 Б\n" + rows(), "f.txt:2: glyph 0x41 is the letter А"},
      {"letter unnamed", header + "glyph 0x7B advance 8\n" + rows(), "f.txt:2: glyph 0x7B is the letter ш"},
      {"stray row", header + "#.......\n", "f.txt:2: expected a glyph header"},
      {"glyph before the default", glyphA + rows() + header, "f.txt:1: default-advance must come before"},
      {"default after a glyph", "default-advance 8\n" + glyphA + rows() + header,
       "f.txt:17: second default-advance line"},
      {"default out of range", "default-advance 20\n", "f.txt:1: advance 20 is outside 0..16"},
      {"default without value", "default-advance\n", "f.txt:1: expected \"default-advance N\""},
      {"no default at all", "; nothing\n", "f.txt:1: no default-advance line"},
      {"empty file", "", "f.txt:1: no default-advance line"},
  };
  for (const BadSource& c : cases) {
    LoadResult r = parseSource(c.text, "f.txt");
    EXPECT_FALSE(r.font) << c.what;
    EXPECT_TRUE(r.error.starts_with(c.error)) << c.what << ": got \"" << r.error << "\"";
  }
}

TEST(FontFile, LaysOutGlyphRowsThenTheWidthTable) {
  Font f;
  // The first and last entries of both tables are marked, so rows or widths shifted by even one
  // byte would show.
  f.rows[0][0] = 0x12;
  f.rows[0x41][13] = 0x80;
  f.rows[255][13] = 0x01;
  f.advance[0] = 3;
  f.advance[255] = 16;
  const std::vector<uint8_t> bytes = encodeFile(f);
  ASSERT_EQ(bytes.size(), 3840u);
  EXPECT_EQ(bytes[0], 0x12);
  // Row r of code c sits at 14 * c + r, here 14 * 65 + 13 = 923. The widths start after 14 * 256 =
  // 3584 bytes, one byte per code.
  EXPECT_EQ(bytes[14 * 0x41 + 13], 0x80);
  EXPECT_EQ(bytes[3583], 0x01);
  EXPECT_EQ(bytes[3584], 3);
  EXPECT_EQ(bytes[3839], 16);
  LoadResult back = decodeFile(bytes, "C14.FNT");
  ASSERT_TRUE(back.font);
  EXPECT_EQ(*back.font, f);

  // The size must match exactly: 3584 row bytes and 256 widths make 3840, and one byte less is
  // refused.
  std::vector<uint8_t> shortFile(bytes.begin(), bytes.end() - 1);
  EXPECT_EQ(decodeFile(shortFile, "C14.FNT").error, "C14.FNT: 3839 bytes, a font file has 3840");
}

// The real source written back out and read again must give the same font,
// so a font file can be turned into an editable source.
TEST(FontSource, RealSourceSurvivesFormatAndParse) {
  const std::string text = readAll(KVZ_FONT_SOURCE);
  ASSERT_FALSE(text.empty());
  LoadResult r = parseSource(text, "c14.txt");
  ASSERT_TRUE(r.font) << r.error;
  const std::string formatted = formatSource(*r.font, 8);
  LoadResult again = parseSource(formatted, "formatted.txt");
  ASSERT_TRUE(again.font) << again.error;
  EXPECT_EQ(*again.font, *r.font);
}

// Gives each test a scratch directory named after it. SetUp also clears what a killed run may have
// left there, since such a run never reached TearDown.
class FontTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kvz_font_tool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static std::string quoted(const std::filesystem::path& path) { return joined({"'", path.string(), "'"}); }
  // Runs the tool with its stderr kept in dir_/stderr; returns its exit status.
  int run(const std::string& args) {
    // Each run truncates the stderr file, so a test reads only the messages of its latest run.
    const std::string command = quoted(KVZ_FONT_TOOL) + " " + args + " 2>" + quoted(dir_ / "stderr");
    const int status = std::system(command.c_str());
    // std::system returns a wait status, so the exit code has to be taken out of it. An abnormal
    // end gives -1, outside the 0 to 255 of real exit codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  std::filesystem::path dir_;
};

TEST_F(FontTool, BadSourceLeavesTheOldOutputAlone) {
  write("bad.txt", header + "glyph 0x41 advance 8 А\n" + rows("#..?...."));
  write("out.fnt", "old");
  const std::string src = (dir_ / "bad.txt").string();
  EXPECT_NE(run("compile " + quoted(src) + " " + quoted(dir_ / "out.fnt")), 0);
  EXPECT_EQ(readAll(dir_ / "stderr"), src + ":3: bad character '?' in row, expected '.' or '#'\n");
  EXPECT_EQ(readAll(dir_ / "out.fnt"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.fnt.tmp"));

  // A directory in place of the source is said to be one, not read as empty.
  std::filesystem::create_directory(dir_ / "folder");
  const std::string folder = (dir_ / "folder").string();
  EXPECT_NE(run("compile " + quoted(folder) + " " + quoted(dir_ / "out.fnt")), 0);
  // The wording is asked for through strerror because it can differ between C libraries.
  EXPECT_EQ(readAll(dir_ / "stderr"), folder + ": cannot open: " + std::strerror(EISDIR) + "\n");
  EXPECT_EQ(readAll(dir_ / "out.fnt"), "old");
}

TEST_F(FontTool, CompilesAndPreviews) {
  write("ok.txt", header + "glyph 0x41 advance 8 А\n" + rows("#.#....."));
  ASSERT_EQ(run("compile " + quoted(dir_ / "ok.txt") + " " + quoted(dir_ / "out.fnt")), 0);
  const std::string bytes = readAll(dir_ / "out.fnt");
  ASSERT_EQ(bytes.size(), 3840u);
  // Without the cast, a signed char would turn 0xA0 into a negative number and the comparison
  // would fail.
  EXPECT_EQ(static_cast<uint8_t>(bytes[14 * 0x41]), 0xA0);
  EXPECT_EQ(run("preview " + quoted(dir_ / "out.fnt") + " " + quoted(dir_ / "sheet.png")), 0);
  EXPECT_TRUE(std::filesystem::file_size(dir_ / "sheet.png") > 0);
  // A file of the wrong size is not a font.
  write("short.fnt", "xyz");
  EXPECT_NE(run("preview " + quoted(dir_ / "short.fnt") + " " + quoted(dir_ / "bad.png")), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "bad.png"));
}

}  // namespace
}  // namespace kvz::font
