// The display primitives, images, palette, melody notation, random source
// and data file lookup.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "formats/planar_image.h"
#include "platform/screen.h"
#include "support/session.h"

namespace kvz {
namespace {

std::string row(const Screen& s, int y, int x1, int x2) { return test::region(s, x1, y, x2, y)[0]; }

TEST(Primitives, LineStyleReadsFromBit15AndRestartsPerCall) {
  Screen s;
  display::drawLine(s, 10, 5, 29, 5, 7, 0x5555);  // 0101...: odd offsets
  display::drawLine(s, 10, 6, 29, 6, 7, 0x2AAA);  // 0010 1010 ...: even offsets but 0 and 16
  EXPECT_EQ(row(s, 5, 10, 29), "07070707070707070707");
  EXPECT_EQ(row(s, 6, 10, 29), "00707070707070700070");
  display::drawLine(s, 40, 7, 44, 7, 3, 0x8000);
  display::drawLine(s, 45, 7, 49, 7, 3, 0x8000);
  EXPECT_EQ(row(s, 7, 40, 49), "3000030000");
}

TEST(Primitives, BoxesTakeCornersInAnyOrderInclusive) {
  Screen a, b;
  display::fillBox(a, 3, 4, 8, 9, 5);
  display::fillBox(b, 8, 9, 3, 4, 5);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(display::getPixel(a, 3, 4), 5);
  EXPECT_EQ(display::getPixel(a, 8, 9), 5);
  EXPECT_EQ(display::getPixel(a, 9, 9), 0);
  Screen c;
  display::drawBox(c, 5, 5, 1, 1, 2);
  EXPECT_EQ(test::region(c, 0, 0, 6, 6),
            (std::vector<std::string>{"0000000", "0222220", "0200020", "0200020", "0200020", "0222220", "0000000"}));
  // A box reaching past an edge is cut there; one wholly beside the screen draws nothing.
  Screen d;
  display::fillBox(d, 700, 10, 800, 12, 5);
  display::fillBox(d, -10, 10, -5, 12, 5);
  EXPECT_EQ(d.pixels, Screen{}.pixels);
  display::fillBox(d, 630, 470, 700, 500, 5);
  EXPECT_EQ(display::getPixel(d, 639, 479), 5);
  EXPECT_EQ(display::getPixel(d, 629, 479), 0);
}

TEST(Primitives, CaptureAndPutBackLeavesScreenUnchanged) {
  Screen s;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) display::setPixel(s, x, y, (x * 7 + y * 3) % 16);
  ImageBuffer a(4000), b(4000);
  ASSERT_TRUE(display::captureImage(s, 3, 5, 15, 30, a));
  ASSERT_TRUE(display::captureImage(s, 15, 30, 3, 5, b));
  EXPECT_EQ(a.bytes, b.bytes);
  EXPECT_EQ(a.bytes[0], 13);  // width
  EXPECT_EQ(a.bytes[2], 26);  // height
  const Screen before = s;
  ASSERT_TRUE(display::putImage(s, 3, 5, a));
  EXPECT_EQ(s.pixels, before.pixels);
  ASSERT_TRUE(display::putImage(s, 20, 0, a));
  EXPECT_EQ(test::region(s, 20, 0, 32, 25), test::region(before, 3, 5, 15, 30));
}

TEST(Primitives, CaptureWritesEachPlaneLeftmostPixelInTheHighBit) {
  // The sixteen colours in a row, taken from an odd column: plane k holds bit k.
  Screen s;
  for (int x = 0; x < 16; ++x) display::setPixel(s, 5 + x, 2, x);
  ImageBuffer buffer(64);
  ASSERT_TRUE(display::captureImage(s, 5, 2, 20, 2, buffer));
  const std::vector<uint8_t> expected{16, 0, 1, 0, 0x55, 0x55, 0x33, 0x33, 0x0F, 0x0F, 0x00, 0xFF};
  EXPECT_EQ(std::vector<uint8_t>(buffer.bytes.begin(), buffer.bytes.begin() + 12), expected);
}

TEST(Primitives, PutImageWritesExactlyItsWidthWhateverTheWidth) {
  // Widths on both sides of whole bytes: a put must not spill past its right
  // edge into the next pixels, nor leave any of its own unwritten.
  for (int width : {1, 7, 8, 9, 12, 15, 16, 17, 23, 24, 25, 100}) {
    SCOPED_TRACE(width);
    Screen s;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) display::setPixel(s, 11 + x, 40 + y, (x * 5 + y * 3) % 16);
    ImageBuffer buffer(planar::imageBytes(width, 3));
    ASSERT_TRUE(display::captureImage(s, 11, 40, 10 + width, 42, buffer));
    display::fillBox(s, 0, 100, 200, 110, 9);
    ASSERT_TRUE(display::putImage(s, 3, 101, buffer));
    EXPECT_EQ(test::region(s, 3, 101, 2 + width, 103), test::region(s, 11, 40, 10 + width, 42));
    EXPECT_EQ(test::region(s, 2, 100, 2, 104), std::vector<std::string>(5, "9"));
    EXPECT_EQ(test::region(s, 3 + width, 100, 3 + width, 104), std::vector<std::string>(5, "9"));
    EXPECT_EQ(row(s, 100, 3, 2 + width), std::string(static_cast<size_t>(width), '9'));
    EXPECT_EQ(row(s, 104, 3, 2 + width), std::string(static_cast<size_t>(width), '9'));
  }
}

TEST(Primitives, ThirteenPixelWideImageIgnoresTheLastThreeBitsOfEachSlice) {
  // 13 pixels of colour 15, one row: each plane slice is two bytes, FF F8 plus junk bits.
  std::vector<uint8_t> image{13, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  ASSERT_EQ(image.size(), planar::imageBytes(13, 1));
  ImageBuffer buffer(64);
  std::copy(image.begin(), image.end(), buffer.bytes.begin());
  Screen s;
  ASSERT_TRUE(display::putImage(s, 0, 0, buffer));
  EXPECT_EQ(row(s, 0, 0, 15), "fffffffffffff000");
}

TEST(Primitives, OversizedCapturesAndPutsAreRefusedWithoutWriting) {
  Screen s;
  display::fillBox(s, 0, 0, 639, 479, 9);
  ImageBuffer small(124);
  EXPECT_TRUE(display::captureImage(s, 0, 0, 11, 14, small));
  EXPECT_FALSE(display::captureImage(s, 0, 0, 16, 14, small));  // 17 wide needs more than 124 bytes
  EXPECT_FALSE(display::captureImage(s, 630, 0, 640, 5, small));
  const Screen before = s;
  EXPECT_FALSE(display::putImage(s, 630, 470, small));  // 12x15 does not fit there
  std::vector<uint8_t> lying{200, 0, 200, 0};           // claims more data than the buffer holds
  ImageBuffer liar(8);
  std::copy(lying.begin(), lying.end(), liar.bytes.begin());
  EXPECT_FALSE(display::putImage(s, 0, 0, liar));
  EXPECT_EQ(s.pixels, before.pixels);
}

TEST(Primitives, PaletteChangeRecoloursPixelsAlreadyDrawn) {
  Screen s;
  display::fillBox(s, 0, 0, 9, 9, 3);
  display::setPaletteColour(s, 3, 50, 32, 11);
  EXPECT_EQ(s.at(5, 5), 3);
  EXPECT_EQ(s.palette[3], (Rgb6{50, 32, 11}));
}

TEST(Melody, TheEndMelodySoundsItsEightNotesWithRests) {
  const std::vector<Note> notes = platform::parseMelody("l64o3ABCDEFGo4A");
  ASSERT_EQ(notes.size(), 16u);
  const int expected[] = {880, 988, 523, 587, 659, 699, 784, 1760};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(notes[2 * i].hz, expected[i]);
    EXPECT_DOUBLE_EQ(notes[2 * i].ms, 31.25 * 7 / 8);
    EXPECT_EQ(notes[2 * i + 1].hz, 0);
    EXPECT_DOUBLE_EQ(notes[2 * i + 1].ms, 31.25 / 8);
  }
  // Defaults: octave 4, quarter notes at 120 a minute; lower case works too.
  const std::vector<Note> c = platform::parseMelody("c");
  EXPECT_EQ(c[0].hz, 1047);  // 4186 / 4 = 1046.5, the half rounded up
  EXPECT_DOUBLE_EQ(c[0].ms + c[1].ms, 500);
}

TEST(Random, SameSeedSameSequenceAndAlwaysBelowOne) {
  headless::HeadlessPlatform platform{headless::Script{}};
  Device a(platform), b(platform);
  platform::seedRandom(a, 43201.5f);
  platform::seedRandom(b, 43201.5f);
  for (int i = 0; i < 1000; ++i) {
    const float r = platform::randomFraction(a);
    EXPECT_EQ(r, platform::randomFraction(b));
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
    const int j = platform::randomIndex(a, 5, 3);
    EXPECT_EQ(j, platform::randomIndex(b, 5, 3));
    EXPECT_GE(j, 5);
    EXPECT_LE(j, 7);
  }
}

TEST(DataFiles, NamesMatchWithoutRegardToCaseAndOnlyPlainFiles) {
  test::DataDir dir;
  dir.write("merac.img.bak", "x");
  std::filesystem::rename(dir.file("MERAC.IMG"), dir.file("merac.img"));
  std::filesystem::create_directory(dir.file("Lista.Dat"));
  EXPECT_EQ(platform::findDataFile(dir.path(), "MERAC.IMG"), dir.file("merac.img"));
  EXPECT_EQ(platform::findDataFile(dir.path(), "c14.fnt"), dir.file("C14.FNT"));
  EXPECT_FALSE(platform::findDataFile(dir.path(), "lista.dat"));
  EXPECT_FALSE(platform::findDataFile(dir.path(),
                                      "../"
                                      "C14.FNT"));
  // Of several, the first in byte order.
  dir.write("Opanak.img", "y");
  dir.write("oPANAK.IMG", "z");
  EXPECT_EQ(platform::findDataFile(dir.path(), "opanak.img"), dir.file("OPANAK.IMG"));
  dir.remove("OPANAK.IMG");
  EXPECT_EQ(platform::findDataFile(dir.path(), "opanak.img"), dir.file("Opanak.img"));
}

}  // namespace
}  // namespace kvz
