// Text drawing, buttons, the event readers, the pointer and paragraphs.
#include <gtest/gtest.h>

#include <tuple>

#include "support/kit_fixture.h"
#include "support/session.h"
#include "ui/buttons.h"
#include "formats/encoding.h"
#include "ui/events.h"
#include "ui/font.h"
#include "ui/paragraph.h"
#include "formats/paragraph_lines.h"

namespace kvz {
namespace {

using test::KitFixture;
using test::region;

// A glyph with no ink in the built font: the blank.
constexpr char blank = ' ';

TEST(Text, OpaqueFillsTheCellTransparentLeavesIt) {
  KitFixture f;
  display::fillBox(f.screen(), 0, 0, 639, 479, 9);
  ui::drawText(f.screen(), f.kit, ui::textOpaque, std::string(1, blank), 100, 100, 0, 4);
  EXPECT_EQ(region(f.screen(), 99, 99, 108, 114)[0], "9999999999");
  for (int y = 100; y < 114; ++y) EXPECT_EQ(region(f.screen(), 99, y, 108, y)[0], "9444444449");
  const Screen before = f.screen();
  ui::drawText(f.screen(), f.kit, ui::textTransparent, std::string(1, blank), 200, 100, 0, 4);
  EXPECT_EQ(f.screen().pixels, before.pixels);
}

TEST(Text, PenAdvancesByTheWidthTableAndTheLaterCellWins) {
  KitFixture f;
  const FontImage& font = f.kit.fontImage;
  const int pen = ui::drawText(f.screen(), f.kit, ui::textOpaque, "Ab", 50, 50, 15, 0);
  EXPECT_EQ(pen, 50 + font[3584 + 'A'] + font[3584 + 'b']);
  // The second cell is drawn over the first one's right columns.
  Screen expected = f.screen();
  display::fillBox(expected, 0, 0, 639, 479, 0);
  ui::drawText(expected, f.kit, ui::textOpaque, "A", 50, 50, 15, 0);
  ui::drawText(expected, f.kit, ui::textOpaque, "b", 50 + font[3584 + 'A'], 50, 15, 0);
  EXPECT_EQ(expected.pixels, f.screen().pixels);
}

TEST(Text, WideLetterNeedsItsContinuationAndTextIsCutAtTheRightEdge) {
  KitFixture f;
  Screen alone = f.screen(), whole = f.screen();
  ui::drawText(alone, f.kit, ui::textTransparent, "D", 10, 10, 15, 0);
  ui::drawText(whole, f.kit, ui::textTransparent, "D\x84", 10, 10, 15, 0);
  EXPECT_NE(alone.pixels, whole.pixels);  // the continuation adds the right part
  EXPECT_EQ(region(alone, 10, 10, 17, 23), region(whole, 10, 10, 17, 23)) << "left part differs";
  // Nothing wraps onto the next rows past x = 639.
  KitFixture g;
  ui::drawText(g.screen(), g.kit, ui::textOpaque, std::string(20, 'W'), 600, 200, 15, 4);
  for (int x = 0; x < 600; ++x)
    for (int y = 190; y < 230; ++y) ASSERT_EQ(g.screen().at(x, y), 0) << x << "," << y;
  EXPECT_EQ(g.screen().at(639, 200), 4);
}

struct ButtonFixture : KitFixture {
  ButtonFixture() {
    display::fillBox(screen(), 0, 0, 639, 479, 5);  // a background the drawing must respect
    kit.pointerX = kit.pointerWantX = 600;
    kit.pointerY = kit.pointerWantY = 400;
    ui::savePointerBackground(*device, kit);
  }
};

TEST(Buttons, RaisedButtonFrameFaceLabelAndCorners) {
  ButtonFixture f;
  ui::drawButton(*f.device, f.kit, 2, 0, 7);  // x 117, y 14, w 57, h 22
  const Screen& s = f.screen();
  // Left column from the outside in: corner (takes the colour left of it), black edge, two white bevel rows.
  EXPECT_EQ(region(s, 116, 14, 121, 14)[0], "550000");  // the corner takes the colour left of it
  EXPECT_EQ(region(s, 116, 20, 121, 20)[0], "50ff77");
  // Bottom rows: shadow 8 on the bevel's bottom rows, black edge, corner.
  EXPECT_EQ(s.at(140, 36), 0);
  EXPECT_EQ(s.at(140, 35), 8);
  EXPECT_EQ(s.at(140, 34), 8);
  EXPECT_EQ(s.at(140, 33), 7);
  EXPECT_EQ(s.at(117, 36), 5);
  EXPECT_EQ(s.at(174, 36), 5);
  EXPECT_EQ(s.at(174, 14), 5);
  // Right side shadow, and the shadow lines take the bevel's top-right pixel.
  EXPECT_EQ(region(s, 170, 20, 175, 20)[0], "778805");
  EXPECT_EQ(s.at(173, 15), 8);
  EXPECT_EQ(s.at(118, 35), 8);  // bottom-left bevel pixel
  EXPECT_TRUE(test::showsText(s, f.kit, "LISTA", 123, 19, 0, 7));
}

TEST(Buttons, SideBoxWithDarkFaceGetsABlackShadow) {
  ButtonFixture f;
  ui::drawButton(*f.device, f.kit, 105, 0, 8);  // x 527, y 126, w 100, h 68
  const Screen& s = f.screen();
  EXPECT_EQ(s.at(600, 192), 0);  // shadow row, black instead of dark grey
  EXPECT_EQ(s.at(625, 150), 0);
  EXPECT_EQ(s.at(600, 128), 15);
  EXPECT_EQ(s.at(600, 150), 8);
}

TEST(Buttons, PanelKeepsTheRingBetweenEdgeAndBand) {
  ButtonFixture f;
  ui::drawButton(*f.device, f.kit, 302, 0, 7);  // x 117, y 390, w 285, h 63
  EXPECT_EQ(region(f.screen(), 116, 420, 126, 420)[0], "58558888777");
}

TEST(Buttons, APanelLooksAsItsFaceShadowAndFacePaintedWhole) {
  // The catalogue's panels, and one of an unknown id in a small box left
  // by the button before it.
  for (const auto& [before, id, face] : {std::tuple{0, 201, 7}, {0, 301, 8}, {0, 302, 7}, {34, 250, 7}}) {
    ButtonFixture f, expected;
    if (before != 0) ui::lookupButton(f.kit, before);
    ui::drawButton(*f.device, f.kit, id, 0, face);
    const auto [x, y, w, h] = f.kit.buttonBox;
    const int shadow = face == 8 ? 0 : 8;
    Screen& e = expected.screen();
    display::drawBox(e, x, y, x + w, y + h, shadow);
    display::fillBox(e, x + 3, y + 3, x + w - 3, y + h - 3, shadow);
    display::fillBox(e, x + 7, y + 7, x + w - 7, y + h - 7, face);
    for (const auto& [cx, cy] : {std::pair{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}})
      display::setPixel(e, cx, cy, 5);
    EXPECT_EQ(region(f.screen(), x - 1, y - 1, x + w + 1, y + h + 1), region(e, x - 1, y - 1, x + w + 1, y + h + 1))
        << id;
  }
}

TEST(Buttons, InactiveVeilCoversRowsTwoToNineteenInTheDotPattern) {
  ButtonFixture f;
  ui::drawButton(*f.device, f.kit, 16, 1, 7);  // x 527, y 426, w 69
  const Screen& s = f.screen();
  const int x = 527, y = 426;
  for (int r = y + 2; r <= y + 18; r += 2) {
    for (int k = 0; k <= 69 - 10; ++k) {
      if (k % 2 == 1) {
        EXPECT_EQ(s.at(x + 5 + k, r), 7) << "odd offset " << k << " row " << r;
      }
      if (k % 2 == 0 && k % 16 != 0) {
        EXPECT_EQ(s.at(x + 5 + k, r + 1), 7) << "even offset " << k << " row " << r + 1;
      }
    }
  }
  // Where the veil leaves a gap the label colour 1 may show; nowhere is the label drawn in 0.
  for (int yy = y + 3; yy < y + 20; ++yy)
    for (int xx = x + 5; xx <= x + 64; ++xx) EXPECT_NE(s.at(xx, yy), 0);
}

TEST(Buttons, PushedInLookShiftsTheFaceAndReversesTheBevel) {
  ButtonFixture f;
  f.kit.mousePresent = 0;                     // returns at once
  ui::drawButton(*f.device, f.kit, 4, 0, 7);  // x 295, y 14, w 49
  const Screen before = f.screen();
  f.feed("wait 10");
  ui::showButtonPressed(*f.device, f.kit, 4);
  const Screen& s = f.screen();
  EXPECT_EQ(region(s, 295 + 4, 14 + 4, 295 + 49 - 3, 14 + 22 - 3),
            region(before, 295 + 3, 14 + 3, 295 + 49 - 4, 14 + 22 - 4));
  EXPECT_EQ(s.at(296, 25), 8);
  EXPECT_EQ(s.at(297, 25), 8);
  EXPECT_EQ(s.at(320, 35), 15);
  EXPECT_EQ(s.at(343, 25), 15);
  EXPECT_EQ(s.at(295, 25), 0);  // the black edge stays
}

TEST(Buttons, UnknownIdDrawsInThePreviousBoxAndItsLabelRunsPastIt) {
  ButtonFixture f;
  ui::lookupButton(f.kit, 11);  // x 25, y 186, w 22
  f.kit.buttonLabel = "KVIZOTEK";
  f.kit.buttonBox.h = 40;
  ui::drawButton(*f.device, f.kit, 99, 0, 7);
  EXPECT_EQ(f.kit.buttonBox.h, 22);
  EXPECT_EQ(f.screen().at(25, 200), 0);  // a raised button's black edge, left and right
  EXPECT_EQ(f.screen().at(47, 188), 0);
  EXPECT_TRUE(test::showsText(f.screen(), f.kit, "KVIZOTEK", 31, 191, 0, 7));  // not clipped at x 47
}

TEST(Buttons, HitTestIsStrictOnAllFourEdgesAndTakesTheLowestId) {
  KitFixture f;
  auto at = [&](int x, int y, int first, int last) {
    f.kit.pointerX = x;
    f.kit.pointerY = y;
    return ui::findButtonAtPointer(f.kit, first, last);
  };
  // Button 2: x 117..174, y 14..36.
  EXPECT_EQ(at(117, 20, 1, 4), ui::button::none);
  EXPECT_EQ(at(118, 20, 1, 4), 2);
  EXPECT_EQ(at(174, 20, 1, 4), ui::button::none);
  EXPECT_EQ(at(173, 20, 1, 4), 2);
  EXPECT_EQ(at(140, 14, 1, 4), ui::button::none);
  EXPECT_EQ(at(140, 15, 1, 4), 2);
  EXPECT_EQ(at(140, 36, 1, 4), ui::button::none);
  EXPECT_EQ(at(140, 35, 1, 4), 2);
  // Button 1 lies inside the strip 101: the lower id wins.
  EXPECT_EQ(at(50, 20, 1, 101), 1);
  EXPECT_EQ(at(400, 20, 1, 101), 101);
  EXPECT_EQ(f.kit.buttonBox.x, 10);  // the last id looked up stays in buttonBox
}

TEST(Buttons, ATapOffEveryButtonGoesToTheNearestWithinReachWhenNoOtherIsAsNear) {
  // Two boxes 10 px apart: 1 at x 0..40, 2 at x 50..90, both y 0..22.
  const std::vector<ui::HitTarget> targets{{1, {0, 0, 40, 22}}, {2, {50, 0, 90, 22}}};
  constexpr int none = 9;
  struct Case {
    int x, y;
    bool tap;
    int want;
  } cases[] = {
      {20, 10, false, 1},
      {20, 10, true, 1},      // inside: a click and a tap alike
      {41, 10, false, none},  // a click just off a button presses nothing
      {41, 10, true, 1},
      {47, 10, true, 2},                    // a tap goes to the nearer one
      {45, 10, true, none},                 // as near to both: neither
      {20, 22 + ui::tapReach, true, 1},     // within reach below
      {20, 23 + ui::tapReach, true, none},  // beyond it
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::hitTarget(targets, {c.x, c.y}, c.tap, none), c.want) << c.x << "," << c.y << " tap " << c.tap;
}

std::string readWith(const std::string& script, int meterTicks = 0) {
  KitFixture f(script);
  f.kit.meterTicks = meterTicks;
  return ui::readEvent(*f.device, f.kit).text();
}

TEST(Events, TokensOfTheEventReader) {
  const std::pair<const char*, std::string> table[] = {
      {"key enter", "enter"}, {"press", "mis"},
      {"key esc", "\x1b"},    {"key f1", "jok"},
      {"key f12", "jok"},     {"key delete", "jok"},
      {"key a", "a"},         {"rpress\npress\nkey x", "x"},
      {"rpress\nkey y", "y"}, {"key left", std::string("\0\x4b", 2)},
  };
  for (const auto& [script, token] : table) EXPECT_EQ(readWith(script), token) << script;
  EXPECT_EQ(readWith("key a", 40), "vreme");
}

TEST(Events, ClickIsALevelAndWinsOverAKeyButLosesToTheTimeOut) {
  KitFixture f("press");
  EXPECT_EQ(ui::readEvent(*f.device, f.kit).text(), "mis");
  f.feed("wait 10");
  EXPECT_EQ(ui::readEvent(*f.device, f.kit).text(), "mis");
  f.feed("key q");
  EXPECT_EQ(ui::readEvent(*f.device, f.kit).text(), "mis");
  EXPECT_EQ(f.platform->pollKey(), "");  // the key was read in that pass and lost
  f.kit.meterTicks = 40;
  platform::enableSecondTick(*f.device);
  f.feed("wait 10");
  EXPECT_EQ(ui::readEvent(*f.device, f.kit).text(), "vreme");
  EXPECT_FALSE(f.device->tick.enabled);  // the time-out switches the tick off
}

// A tick hides the pointer and asks for it back, as the time meter does; the
// event reader and the release wait both draw it again. Left and right held
// together (state 3) end the release wait.
TEST(Events, ReadersRedrawThePointerAfterATick) {
  KitFixture f;
  display::fillBox(f.screen(), 0, 0, 639, 479, 7);
  f.kit.pointerWantX = f.kit.pointerWantY = 300;
  ui::savePointerBackground(*f.device, f.kit);
  ui::drawPointer(*f.device, f.kit);
  platform::armSecondTick(*f.device, [&f] {
    ui::hidePointer(*f.device, f.kit);
    f.kit.meterRedrawn = 1;
  });
  platform::enableSecondTick(*f.device);
  f.feed("wait 1000\nkey x");
  EXPECT_EQ(ui::readEvent(*f.device, f.kit).text(), "x");
  EXPECT_EQ(f.kit.meterRedrawn, 0);
  EXPECT_EQ(f.screen().at(300, 300), 0);  // the pointer's tip
  f.feed("press\nwait 1000\nrpress");
  ASSERT_NO_THROW(ui::showButtonPressed(*f.device, f.kit, 32));
  EXPECT_EQ(f.kit.meterRedrawn, 0);
  EXPECT_EQ(f.screen().at(300, 300), 0);
  EXPECT_EQ(f.device->platform.monotonicMs(), 2000);  // it waited through the tick
}

TEST(Events, KeysTypedWhileBusyAreDiscardedWhenAReaderStarts) {
  KitFixture f;
  f.feed("key a\nkey b\nkey enter");
  for (int i = 0; i < 3; ++i) platform::waitPoint(*f.device);  // typed before the reader runs
  f.feed("key c");
  EXPECT_EQ(ui::readEvent(*f.device, f.kit).text(), "c");
}

TEST(Events, PointerMovesClampedByMouseAndArrows) {
  KitFixture far("move 700 900\nkey x");
  EXPECT_EQ(ui::readEvent(*far.device, far.kit).text(), "x");
  EXPECT_EQ(far.kit.pointerX, 627);
  EXPECT_EQ(far.kit.pointerY, 441);
  KitFixture f("nomouse");
  for (const char* arrow : {"left", "up"}) {
    f.feed(std::string("key ") + arrow);
    ui::readEvent(*f.device, f.kit);
  }
  EXPECT_EQ(f.kit.pointerX, 0);
  EXPECT_EQ(f.kit.pointerY, 0);
  f.feed("key right\nkey right\nkey down");
  for (int i = 0; i < 3; ++i) ui::readEvent(*f.device, f.kit);
  EXPECT_EQ(f.kit.pointerX, 20);
  EXPECT_EQ(f.kit.pointerY, 10);
  f.kit.pointerX = f.kit.pointerWantX = 627;
  f.kit.pointerY = f.kit.pointerWantY = 441;
  f.feed("key right\nkey down");
  ui::readEvent(*f.device, f.kit);
  ui::readEvent(*f.device, f.kit);
  EXPECT_EQ(f.kit.pointerX, 627);
  EXPECT_EQ(f.kit.pointerY, 441);
}

TEST(Events, FrozenPointerIsNeitherMovedNorDrawnAndMotionIsNotKept) {
  KitFixture f;
  f.kit.pointerFrozen = true;
  const Screen before = f.screen();
  f.feed("move 100 100\nkey x");
  EXPECT_EQ(ui::readEvent(*f.device, f.kit).text(), "x");
  EXPECT_EQ(f.kit.pointerX, 0);
  EXPECT_EQ(f.screen().pixels, before.pixels);
  f.kit.pointerFrozen = false;
  f.feed("move 5 5\nkey y");
  ui::readEvent(*f.device, f.kit);
  EXPECT_EQ(f.kit.pointerX, 5);
  EXPECT_EQ(f.kit.pointerY, 5);
}

TEST(Events, PointerIsDrawnFromItsGlyphsAndHiddenByItsBackground) {
  KitFixture f;
  display::fillBox(f.screen(), 0, 0, 639, 479, 7);
  f.kit.pointerWantX = 50;
  f.kit.pointerWantY = 60;
  ui::savePointerBackground(*f.device, f.kit);
  ui::drawPointer(*f.device, f.kit);
  EXPECT_EQ(f.screen().at(50, 60), 0);  // the tip is black outline
  int white = 0;
  for (int y = 60; y < 75; ++y)
    for (int x = 50; x < 62; ++x) white += f.screen().at(x, y) == 15;
  EXPECT_GT(white, 10);
  ui::restorePointerBackground(*f.device, f.kit);
  for (int y = 60; y < 75; ++y) EXPECT_EQ(region(f.screen(), 50, y, 61, y)[0], std::string(12, '7'));
}

std::string entryWith(const std::string& script) {
  KitFixture f(script);
  return ui::readEntryKey(*f.device, f.kit).text();
}

TEST(Events, TokensOfTheNameFieldReader) {
  const std::pair<const char*, const char*> table[] = {
      {"key backspace", "del"}, {"key delete", "del"}, {"key S", "S"},    {"key tab", "jok"},
      {"key esc", "jok"},       {"key left", "jok"},   {"key f5", "jok"}, {"press", "enter"},
      {"key enter", "enter"},   {"key space", " "},    {"key ~", "~"},
  };
  for (const auto& [script, token] : table) EXPECT_EQ(entryWith(script), token) << script;
}

// What a typed character puts into the name field: a Latin layout's ASCII
// as itself, its Serbian letters with diacritics as the Cyrillic letters they
// stand for, a Cyrillic layout's letters as their codes; other letters nothing.
TEST(Encoding, TypedCharactersGiveTheEncodingsBytes) {
  const struct {
    char32_t typed;
    int byte;  // -1: none
  } cases[] = {
      {U'a', 'a'}, {U'Q', 'Q'},  {U'~', '~'}, {U' ', ' '}, {U'č', '~'}, {U'Č', '^'}, {U'ć', '}'},
      {U'Ć', ']'}, {U'š', '{'},  {U'Š', '['}, {U'ž', '`'}, {U'Ž', '@'}, {U'đ', '|'}, {U'Đ', '\\'},
      {U'ч', '~'}, {U'Ђ', '\\'}, {U'љ', 'q'}, {U'é', -1},  {U'ä', -1},  {U'\t', -1},
  };
  for (const auto& c : cases) {
    const auto b = encoding::byteForTypedCharacter(c.typed);
    EXPECT_EQ(b ? int{*b} : -1, c.byte) << static_cast<uint32_t>(c.typed);
  }
}

TEST(Paragraphs, WrapRules) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(splitParagraphLines("abcd efgh ijkl", 10), (Lines{"abcd efgh", "ijkl"}));
  EXPECT_EQ(splitParagraphLines("abcd efghijklmn", 10), (Lines{"abcd", "efghijklmn"}));
  EXPECT_EQ(splitParagraphLines("short", 10), (Lines{"short"}));
  EXPECT_EQ(splitParagraphLines("", 10), Lines{});
  EXPECT_EQ(splitParagraphLines("     ", 10), Lines{});
  EXPECT_EQ(splitParagraphLines("abcdefghij klm", 10),
            (Lines{"abcdefghij", "klm"}));  // blank just after: no word dropped
  EXPECT_EQ(splitParagraphLines("abcdefghijklmnop", 10), (Lines{"abcdefghij", "klmnop"}));
  EXPECT_EQ(splitParagraphLines("abc  defgh ijk", 10), (Lines{"abc  defgh", "ijk"}));
  EXPECT_EQ(splitParagraphLines("abcd  efghij", 6), (Lines{"abcd ", "efghij"}));  // a blank left at the end is drawn
  EXPECT_EQ(splitParagraphLines("aaaaaaaaaD\x84", 10), (Lines{"aaaaaaaaaD", "\x84"}));  // hard cut inside a wide letter
}

TEST(Paragraphs, PrintAdvancesTheLineAndKeepsThePointer) {
  KitFixture f;
  display::fillBox(f.screen(), 0, 0, 639, 479, 7);
  f.kit.pointerWantX = 60;
  f.kit.pointerWantY = 102;
  ui::savePointerBackground(*f.device, f.kit);
  ui::drawPointer(*f.device, f.kit);
  f.kit.textLineY = 100;
  ui::printParagraph(*f.device, f.kit, 50, "abcd efgh ijkl", 10, 0, 15);
  EXPECT_EQ(f.kit.textLineY, 130);
  EXPECT_EQ(f.screen().at(60, 102), 0);  // the pointer's tip is drawn again over the text
  ui::restorePointerBackground(*f.device, f.kit);
  EXPECT_TRUE(test::showsText(f.screen(), f.kit, "abcd efgh", 50, 100, 0, 15));
  EXPECT_TRUE(test::showsText(f.screen(), f.kit, "ijkl", 50, 115, 0, 15));
  f.kit.textLineY = 200;
  ui::printParagraph(*f.device, f.kit, 50, "   ", 10, 0, 15);
  EXPECT_EQ(f.kit.textLineY, 200);
}

}  // namespace
}  // namespace kvz
