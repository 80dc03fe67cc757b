// Checks the built C14.FNT against the places the program draws its texts in.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "fixed_texts.h"
#include "font.h"
#include "render.h"
#include "formats/bank_file.h"
#include "formats/encoding.h"
#include "formats/paragraph_lines.h"

namespace kvz::font {
namespace {

// Loads the font once for the whole suite, as decoding it for each test would repeat the same
// work. The tests only read it, through font() and width(), so they can share it in any order.
class BuiltFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(KVZ_FONT_FILE, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadResult result = decodeFile(bytes, KVZ_FONT_FILE);
    ASSERT_TRUE(result.font) << result.error;
    // The decoded font belongs to a local result, so a copy is kept on the heap until
    // TearDownTestSuite deletes it.
    font_ = new Font(*result.font);
  }
  static void TearDownTestSuite() { delete font_; }
  static const Font& font() { return *font_; }
  static int width(std::string_view text) { return textWidth(*font_, text); }
  static std::string bytes(std::string_view utf8) {
    encoding::Utf8Result r = encoding::fromUtf8(utf8);
    EXPECT_TRUE(r.ok) << utf8;
    return r.bytes;
  }

 private:
  static inline Font* font_ = nullptr;
};

// Used in failure messages only. Bytes that have no UTF-8 form are shown raw, so the message still
// appears.
std::string printable(std::string_view bytes) {
  encoding::Utf8Result r = encoding::toUtf8(bytes);
  return r.ok ? r.bytes : std::string(bytes);
}

// A label starts at the inset and must end before the right margin of its box. In the wipe check
// each blank but the last covers one advance, and the last paints its full cell, hence wipeBlanks
// - 1 advances plus one cellWidth.
TEST_F(BuiltFont, ButtonLabelsFitTheirBoxes) {
  for (const ButtonLabel& label : buttonLabels)
    EXPECT_LE(buttonTextInset + width(label.bytes), label.boxWidth - buttonRightMargin)
        << printable(label.bytes) << " is " << width(label.bytes) << " px";
  // The long label is wiped by drawing blanks over it from the same x.
  EXPECT_LE(width(wipedLabel), (wipeBlanks - 1) * font().advance[' '] + cellWidth);
}

// A text may end exactly at its limit; one pixel more fails.
TEST_F(BuiltFont, PlacedTextsEndWithinTheirLimits) {
  for (const MeasuredText& text : placedTexts())
    EXPECT_LE(text.x + width(text.bytes), text.maxEnd)
        << printable(text.bytes) << " at " << text.x << " is " << width(text.bytes) << " px";
}

TEST_F(BuiltFont, BlankAdvancesOneCell) { EXPECT_EQ(font().advance[' '], 8); }

TEST_F(BuiltFont, NameFieldHoldsTwentyLettersOrThirteenWideOnes) {
  // The field is 177 px wide. Thirteen wide letters fit if the widest takes at most 13 px (169 in
  // all; 14 would need 182), and twenty equal letters fit at up to 8 px each (160).
  const int start = 135, end = 312;
  int widestWide = 0;
  for (char letter : encoding::wideLetters) {
    const uint8_t code = static_cast<uint8_t>(letter);
    // A wide letter is drawn as two codes, so its width is the sum of both advances.
    widestWide = std::max(widestWide, font().advance[code] + font().advance[encoding::continuationOf(code)]);
  }
  EXPECT_LE(start + 13 * widestWide, end) << "widest wide letter " << widestWide << " px";
  for (char letter : std::string_view("abvgd|eziklnoprst}uhc~xj")) {
    EXPECT_LE(start + width(std::string(20, letter)), end) << letter;
  }
}

TEST_F(BuiltFont, ParagraphLinesFitAtSixtyAndSixtyOneBytes) {
  const std::string text = bytes(typicalParagraph);
  // Questions and answers have separate limits for bytes per line and for pixels. Lines are broken
  // by byte count, so only the real glyph widths show whether a full line also fits in pixels.
  for (auto [chars, limit] : {std::pair{bankfile::questionLineChars, bankfile::questionLinePixels},
                              std::pair{bankfile::answerLineChars, bankfile::answerLinePixels}}) {
    for (const std::string& line : splitParagraphLines(text, chars))
      EXPECT_LE(width(line), limit) << chars << " bytes a line: " << printable(line);
  }
}

TEST_F(BuiltFont, EveryLetterHasInk) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    auto cp = encoding::codePointForByte(static_cast<uint8_t>(code));
    // Codes without a character and those that stand for ASCII are skipped; a blank, for instance,
    // has no ink by nature.
    if (!cp || *cp < 0x80) continue;
    EXPECT_TRUE(font().hasInk(static_cast<uint8_t>(code))) << printable(std::string(1, char(code)));
    if (encoding::isWideLetter(static_cast<uint8_t>(code))) {
      EXPECT_TRUE(font().hasInk(encoding::continuationOf(static_cast<uint8_t>(code))))
          << "right part of " << printable(std::string{char(code), char(code + 64)});
    }
  }
}

// In opaque text the next cell paints over everything right of the pen, so
// ink beyond a glyph's advance would be lost mid-text.
TEST_F(BuiltFont, InkStaysInsideTheAdvance) {
  // Checks the columns from the advance to the cell's right edge. A glyph that advances by the
  // full cell has no such columns.
  for (int code = 0; code < 256; ++code)
    for (int y = 0; y < cellHeight; ++y)
      for (int x = font().advance[code]; x < cellWidth; ++x)
        EXPECT_FALSE(font().ink(static_cast<uint8_t>(code), x, y))
            << "code " << code << " row " << y << " column " << x;
}

// The right part is drawn at the pen after the left code's advance; if the
// two were drawn out of step the letter would fall apart at the join.
TEST_F(BuiltFont, WideLetterPartsMeetAtTheJoin) {
  for (char letter : encoding::wideLetters) {
    const uint8_t left = static_cast<uint8_t>(letter);
    const std::string pair{letter, char(encoding::continuationOf(left))};
    // The right part starts at this column, so the last column of the left part is join - 1.
    const int join = font().advance[left];
    Canvas canvas(32, cellHeight, 0);
    drawText(canvas, font(), pair, 0, 0, 1, 0);
    bool touching = false;
    for (int y = 0; y < cellHeight; ++y)
      for (int dy = -1; dy <= 1; ++dy) {
        const int ny = y + dy;
        if (ny >= 0 && ny < cellHeight && canvas.at(join - 1, y) && canvas.at(join, ny)) touching = true;
      }
    EXPECT_TRUE(touching) << printable(pair) << " parts do not meet at column " << join;
  }
}

TEST_F(BuiltFont, PointerFitsTwelveByFifteenWithTheTipAtTheHotSpot) {
  // With an advance of 8 the right halves start at column 8, so a pointer of 12 columns uses the
  // first four of the right cell. Both left halves need the same advance, or outline and filling
  // would be shifted against each other.
  EXPECT_EQ(font().advance[pointerOutlineLeft], 8);
  EXPECT_EQ(font().advance[pointerFillLeft], 8);
  // Drawn as the program does: outline pair, then filling pair, transparent.
  constexpr uint8_t background = 0, outline = 1, filling = 2;
  Canvas canvas(24, cellHeight, background);
  // Transparent drawing leaves the pixels around the ink alone, so the second pair does not erase
  // the outline drawn by the first.
  drawText(canvas, font(), std::string{char(pointerOutlineLeft), char(pointerOutlineRight)}, 0, 0, outline,
           transparent);
  drawText(canvas, font(), std::string{char(pointerFillLeft), char(pointerFillRight)}, 0, 0, filling, transparent);
  EXPECT_EQ(canvas.at(0, 0), outline);
  for (int y = 0; y < cellHeight; ++y)
    for (int x = 0; x < 24; ++x) {
      if (canvas.at(x, y) == background) continue;
      EXPECT_LT(x, 12) << "ink at " << x << "," << y;
      // The white filling must be enclosed by the outline to read on white.
      if (canvas.at(x, y) == filling)
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          // Filling at the border of the canvas has no outline beside it and fails here, before
          // at() is asked for a pixel outside.
          ASSERT_TRUE(nx >= 0 && ny >= 0 && nx < 24 && ny < cellHeight) << x << "," << y;
          EXPECT_NE(canvas.at(nx, ny), background) << "filling leaks at " << x << "," << y;
        }
    }
  // Without any filling the loop above would pass with nothing to enclose, so its presence is
  // checked separately.
  EXPECT_TRUE(font().hasInk(pointerFillLeft));
}

TEST_F(BuiltFont, RepeatedRuleMakesOneUnbrokenLine) {
  EXPECT_EQ(font().advance[horizontalRule], 8);
  Canvas canvas(40, cellHeight, 0);
  // Four cells of 8 px starting at x = 4 cover columns 4 to 35, the range the loop below examines.
  drawText(canvas, font(), std::string(4, char(horizontalRule)), 4, 0, 1, 0);
  int fullRows = 0;
  for (int y = 0; y < cellHeight; ++y) {
    bool full = true, any = false;
    for (int x = 4; x < 36; ++x) full &= canvas.at(x, y) == 1, any |= canvas.at(x, y) == 1;
    fullRows += full;
    // A row must be inked over the whole length or not at all; a gap at a cell border would leave
    // it partly inked. The final count then demands that exactly one row is full.
    EXPECT_TRUE(full || !any) << "row " << y << " is broken";
  }
  EXPECT_EQ(fullRows, 1);
}

}  // namespace
}  // namespace kvz::font
