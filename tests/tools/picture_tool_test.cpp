/*
 * Checks the way from XPM text to the game's picture file and back. parseXpm turns the text into
 * palette indices, buildPictureFile packs them into four bit planes behind a header, and
 * decodePictureFile unpacks them again. The first tests call these functions directly and compare
 * whole error texts; the PictureTool tests run the program inside a ScratchDir and look at its
 * status, its stderr and the files it leaves. The last tests hold the project's own pictures to
 * the space the game has for them. An empty error string means success, so it is checked before
 * the image or the file is used.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture_build.h"
#include "formats/palette.h"
#include "formats/png_file.h"
#include "xpm_image.h"

namespace kvz::pictures {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A scratch directory per test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    path_ = fs::temp_directory_path() /
            ("kvz_pictures_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed may have left its directory behind, and old files would upset the
    // checks on what the tool leaves.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  // Runs even when an ASSERT leaves the test early, as that is a plain return.
  ~ScratchDir() { fs::remove_all(path_); }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  // Gives bare names in whatever order the system lists them, so callers count or search them and
  // do not compare lists.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  fs::path path_;
};

struct RunResult {
  // The value of std::system as it comes, not an exit code, so tests only ask whether it is zero.
  int status;
  std::string errors;
};
// The command line is built without quoting, so the tool's path, the arguments and the scratch
// path must hold no blanks or shell characters.
RunResult runTool(const ScratchDir& dir, const std::string& arguments) {
  const fs::path errors = dir / "stderr.txt";
  std::string command = std::string(KVZ_PICTURES_TOOL) + " " + arguments + " 2>" + errors.string();
  int status = std::system(command.c_str());
  std::string text = readText(errors);
  // Removed before the caller looks at the directory, so that entries lists only files made by the
  // test and the tool.
  fs::remove(errors);
  return {status, text};
}

// A 3 x 2 image using black, leather brown, dark grey and white.
const char* const smallXpm =
    "/* XPM */\n"
    "static char * small[] = {\n"
    "\"3 2 4 1\",\n"
    "\"k c #000000\",\n"
    "\"L c #CB822C\",\n"
    "\"d c #555555\",\n"
    "\"W c #FFFFFF\",\n"
    "\"kLd\",\n"
    "\"WdL\"\n"
    "};\n";

TEST(XpmParse, ReadsPixelsAsPaletteIndices) {
  XpmResult r = parseXpm(smallXpm, "small.xpm");
  ASSERT_EQ(r.error, "");
  // Indices run row by row from the top: kLd gives 0, 3, 8 and WdL gives 15, 8, 3.
  EXPECT_EQ(r.image, (IndexedImage{3, 2, {0, 3, 8, 15, 8, 3}}));
  EXPECT_EQ(r.valuesLine, 3);
}

// What GIMP and other writers may produce: comments between strings, two
// characters per pixel, 16-bit hex, lower case, extra colour keys, a hotspot.
TEST(XpmParse, AcceptsTheVariantsPaintProgramsWrite) {
  // With two characters per pixel, keys are cut by position and a blank can belong to one: the row
  // "b a." is the key "b " followed by "a.", giving 8 and 13. In the 16-bit colour each 5555
  // counts as 55, which makes it dark grey. The closing brace needs no semicolon.
  const char* text =
      "  /* XPM */\n"
      "static const char *x_xpm[] = {\n"
      "/* columns rows colors chars-per-pixel */\n"
      "\"2 1 2 2 0 0\",\n"
      "\"a. c #fF920c m white\",\n"
      "/* a comment */ \"b  s shade c #555555555555\",\n"
      "/* pixels */\n"
      "\"b a.\"\n"
      "}\n";
  XpmResult r = parseXpm(text, "x.xpm");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.image, (IndexedImage{2, 1, {8, 13}}));
}

TEST(XpmParse, RefusesMalformedSourcesNamingFileAndLine) {
  const std::string head = "/* XPM */\nstatic char * p[] = {\n";
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"no XPM comment", "static char * p[] = {\n\"1 1 1 1\",\n\"k c #000000\",\n\"k\"\n};\n",
       "p.xpm:1: not an XPM file: it must begin with /* XPM */"},
      {"no opening brace", "/* XPM */\nstatic char * p[] =\n", "p.xpm:3: no '{' opening the image strings"},
      {"no strings", head + "};\n", "p.xpm:3: no values string (width height colours chars-per-pixel)"},
      {"values with three numbers", head + "\"1 1 1\",\n\"k c #000000\",\n\"k\"\n};\n",
       "p.xpm:3: values string must be \"width height colours chars-per-pixel\""},
      {"width not a number", head + "\"x 1 1 1\",\n\"k c #000000\",\n\"k\"\n};\n",
       "p.xpm:3: 'x' in the values string is not a number"},
      {"zero height", head + "\"1 0 1 1\",\n\"k c #000000\",\n};\n", "p.xpm:3: width and height must be at least 1"},
      {"zero chars per pixel", head + "\"1 1 1 0\",\n\"k c #000000\",\n\"k\"\n};\n",
       "p.xpm:3: characters per pixel must be 1 to 8"},
      {"unclosed string", head + "\"1 1 1 1,\n\"k c #000000\",\n\"k\"\n};\n",
       "p.xpm:3: string is not closed on its line"},
      {"unclosed comment", head + "\"1 1 1 1\", /* oops\n\"k c #000000\",\n\"k\"\n};\n",
       "p.xpm:3: comment is not closed"},
      {"missing comma", head + "\"1 1 1 1\"\n\"k c #000000\",\n\"k\"\n};\n",
       "p.xpm:4: unexpected '\"' after a string (missing ','?)"},
      {"no closing brace", head + "\"1 1 1 1\",\n\"k c #000000\",\n\"k\"\n",
       "p.xpm:6: image strings are not closed with '}'"},
      {"text after the end", head + "\"1 1 1 1\",\n\"k c #000000\",\n\"k\"\n};\nint x;\n",
       "p.xpm:7: text after the closing '};'"},
      {"too few colours", head + "\"1 1 2 1\",\n\"k c #000000\"\n};\n",
       "p.xpm:5: the values string promises 2 colours, only 1 given"},
      {"colour key without value", head + "\"1 1 1 1\",\n\"k c\",\n\"k\"\n};\n",
       "p.xpm:4: colour key 'c' has no value"},
      {"unknown colour key", head + "\"1 1 1 1\",\n\"k q #000000\",\n\"k\"\n};\n",
       "p.xpm:4: 'q' is not a colour key (c, m, s, g, g4)"},
      {"only a mono colour", head + "\"1 1 1 1\",\n\"k m black\",\n\"k\"\n};\n",
       "p.xpm:4: colour string has no 'c' (colour) value"},
      {"colour by name", head + "\"1 1 1 1\",\n\"k c black\",\n\"k\"\n};\n",
       "p.xpm:4: colour 'black' must be written as #RRGGBB"},
      {"short hex", head + "\"1 1 1 1\",\n\"k c #000\",\n\"k\"\n};\n",
       "p.xpm:4: colour '#000' must be written as #RRGGBB"},
      {"transparent", head + "\"1 1 1 1\",\n\"k c None\",\n\"k\"\n};\n",
       "p.xpm:4: colour None (transparent) is not allowed: the game draws every pixel"},
      {"key defined twice", head + "\"1 1 2 1\",\n\"k c #000000\",\n\"k c #FFFFFF\",\n\"k\"\n};\n",
       "p.xpm:5: pixel key 'k' is defined twice"},
      {"too few rows", head + "\"1 2 1 1\",\n\"k c #000000\",\n\"k\"\n};\n",
       "p.xpm:6: the values string promises 2 rows, only 1 given"},
      {"too many rows", head + "\"1 1 1 1\",\n\"k c #000000\",\n\"k\",\n\"k\"\n};\n",
       "p.xpm:6: more rows than the height 1"},
      {"short row", head + "\"2 1 1 1\",\n\"k c #000000\",\n\"k\"\n};\n",
       "p.xpm:5: row 1 has 1 characters, the width needs 2"},
      {"undefined pixel key", head + "\"2 1 1 1\",\n\"k c #000000\",\n\"kx\"\n};\n",
       "p.xpm:5: pixel 2 of row 1 uses the undefined key 'x'"},
  };
  for (const Case& c : cases) {
    XpmResult r = parseXpm(c.text, "p.xpm");
    EXPECT_EQ(r.error, c.error) << c.what;
    // No pixels may come with an error, even when some were read first, as in the case with one
    // row too many.
    EXPECT_EQ(r.image.indices.size(), 0u) << c.what;
  }
}

// Colours must match exactly and are not rounded to the nearest: #555556 is refused although
// #555555 is in the palette.
TEST(XpmParse, RefusesColoursOutsideThePalette) {
  // Standard-palette cyan and a grey one step off the program's dark grey.
  for (const char* colour : {"#55FFFF", "#555556", "#123456"}) {
    std::string text =
        std::string("/* XPM */\nstatic char * p[] = {\n\"1 1 1 1\",\n\"k c ") + colour + "\",\n\"k\"\n};\n";
    EXPECT_EQ(parseXpm(text, "p.xpm").error,
              std::string("p.xpm:4: colour ") + colour + " is not one of the program's 16 colours");
  }
}

TEST(XpmParse, FormattedImageReadsBack) {
  IndexedImage image{16, 2, {}};
  // Each row holds all sixteen indices once, so the formatter must give every colour a key of its
  // own.
  for (int i = 0; i < 32; ++i) image.indices.push_back(static_cast<uint8_t>(i % 16));
  XpmResult r = parseXpm(formatXpm(image, "all"), "all.xpm");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.image, image);
}

TEST(PictureBuild, RefusesImagesLargerThanAllowed) {
  // Makes the XPM text of a plain image in colour 8, so only its size can be a reason to refuse
  // it.
  auto sized = [](int w, int h) {
    IndexedImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 8)};
    return formatXpm(image, "big");
  };
  EXPECT_EQ(buildPictureFile(sized(91, 45), "o.xpm", 90, 45).error,
            "o.xpm:3: image is 91 x 45 pixels, larger than the allowed 90 x 45");
  EXPECT_EQ(buildPictureFile(sized(90, 46), "o.xpm", 90, 45).error,
            "o.xpm:3: image is 90 x 46 pixels, larger than the allowed 90 x 45");
  // Both limits are inclusive: exactly 90 x 45 passes, one pixel more either way does not.
  EXPECT_EQ(buildPictureFile(sized(90, 45), "o.xpm", 90, 45).error, "");
  // Within 480 x 375 but over the game's 53000-byte picture buffer:
  // 4 + 332 * 4 * 40 = 53124 bytes; one row fewer gives 52964.
  EXPECT_EQ(buildPictureFile(sized(320, 332), "m.xpm", 480, 375).error,
            "m.xpm:3: image of 320 x 332 pixels takes 53124 bytes, more than the game's picture buffer of 53000");
  EXPECT_EQ(buildPictureFile(sized(320, 331), "m.xpm", 480, 375).error, "");
}

// 13 pixels need two bytes per plane slice, the last three bits unused.
TEST(PictureBuild, ThirteenPixelsWideImageUsesTwoBytesPerSlice) {
  IndexedImage image{13, 2, std::vector<uint8_t>(26, 8)};
  image.indices[12] = 15;  // last pixel of the top row
  image.indices[13] = 3;   // first pixel of the second row
  BuildResult built = buildPictureFile(formatXpm(image, "narrow"), "n.xpm", 90, 45);
  ASSERT_EQ(built.error, "");
  // Bytes 5 and 6 hold the length of what follows the header, low byte first: 4 bytes of width and
  // height plus 2 rows * 4 planes * 2 bytes = 20. The words 13 and 2 come next.
  const std::vector<uint8_t> header{0xFD, 0x00, 0xA0, 0x00, 0x00, 20, 0, 13, 0, 2, 0};
  ASSERT_EQ(built.file.size(), 7u + 4 + 2 * 4 * 2);
  EXPECT_EQ(std::vector<uint8_t>(built.file.begin(), built.file.begin() + 11), header);
  // Top row: colour 8 sets plane 3 for all 12 first pixels, colour 15 sets all
  // four planes for pixel 12 (bit 0x08 of each slice's second byte).
  const std::vector<uint8_t> topRow{0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0xFF, 0xF8};
  // A row is stored as four slices, plane 0 first, with the leftmost pixel in the top bit. Plane 3
  // is set in both 8 and 15, so its slice is 0xFF for pixels 0 to 7 and 0xF8 for pixels 8 to 12.
  EXPECT_EQ(std::vector<uint8_t>(built.file.begin() + 11, built.file.begin() + 19), topRow);
  // Second row: colour 3 (planes 0 and 1) at pixel 0, colour 8 elsewhere.
  const std::vector<uint8_t> secondRow{0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x7F, 0xF8};
  // Colour 3 lacks plane 3, so the last slice starts with a clear bit: 0x7F instead of 0xFF.
  EXPECT_EQ(std::vector<uint8_t>(built.file.begin() + 19, built.file.end()), secondRow);

  DecodeResult back = decodePictureFile(built.file, "n.img");
  ASSERT_EQ(back.error, "");
  // The three padding bits of each slice must not come back as pixels; the width word decides
  // where a row ends.
  EXPECT_EQ(back.image, image);
}

TEST(PictureDecode, RefusesBrokenPictureFiles) {
  // Three pixels fit in one byte per slice, so the file is 7 + 4 + 2 * 4 = 19 bytes and its length
  // field says 12.
  std::vector<uint8_t> good = buildPictureFile(smallXpm, "s.xpm", 90, 45).file;
  std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 6);
  EXPECT_EQ(decodePictureFile(shortHeader, "s.img").error, "s.img: shorter than its 7-byte header");
  // The header still promises 12 bytes after itself, but only 11 are left.
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  EXPECT_EQ(decodePictureFile(cut, "s.img").error, "s.img: shorter than the image length its header gives");
  // A length that covers the header words but not the rows they promise.
  std::vector<uint8_t> lying = good;
  // The length becomes 4, enough for width and height alone, while 3 x 2 pixels need 8 bytes more.
  // The file itself is long enough, so only a check of the length against the size can catch this.
  lying[5] = 4;
  lying[6] = 0;
  EXPECT_EQ(decodePictureFile(lying, "s.img").error, "s.img: image data is shorter than its width and height need");
}

TEST(PictureTool, BuildThenToPngGivesTheSamePixels) {
  ScratchDir dir;
  IndexedImage image{13, 16, {}};
  // Steps of 7 modulo 16 go through all sixteen colours (0, 7, 14, 5 and so on), and with 13
  // pixels to a row neighbouring rows differ, so swapped rows or planes would show.
  for (int i = 0; i < 13 * 16; ++i) image.indices.push_back(static_cast<uint8_t>((i * 7) % 16));
  writeText(dir / "p.xpm", formatXpm(image, "p"));
  RunResult built = runTool(dir, "build " + (dir / "p.xpm").string() + " " + (dir / "P.IMG").string() + " --max 90 45");
  ASSERT_EQ(built.status, 0) << built.errors;
  RunResult png = runTool(dir, "topng " + (dir / "P.IMG").string() + " " + (dir / "p.png").string());
  ASSERT_EQ(png.status, 0) << png.errors;

  IndexedPng back = readIndexedPng((dir / "p.png").string());
  ASSERT_FALSE(back.error.failed());
  EXPECT_EQ(back.width, 13);
  EXPECT_EQ(back.height, 16);
  EXPECT_EQ(back.indices, image.indices);
  ASSERT_EQ(back.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const Rgb6& p = startPalette[i];
    // The PNG palette has eight bits per channel, so each startPalette entry is widened by
    // expand6to8 before it is compared.
    EXPECT_EQ(back.palette[i], (std::array<uint8_t, 3>{expand6to8(p.r), expand6to8(p.g), expand6to8(p.b)})) << i;
  }
  // A successful run must not leave a temporary file behind either.
  for (const std::string& name : dir.entries()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST(PictureTool, RefusedSourceLeavesTheOutputAlone) {
  ScratchDir dir;
  writeText(dir / "bad.xpm", "/* XPM */\nstatic char * p[] = {\n\"1 1 1 1\",\n\"k c #123456\",\n\"k\"\n};\n");
  writeText(dir / "OUT.IMG", "previous");
  const std::string source = (dir / "bad.xpm").string();
  RunResult r = runTool(dir, "build " + source + " " + (dir / "OUT.IMG").string() + " --max 90 45");
  EXPECT_NE(r.status, 0);
  // The whole of stderr is compared, so the tool may print nothing besides this one line.
  EXPECT_EQ(r.errors, source + ":4: colour #123456 is not one of the program's 16 colours\n");
  EXPECT_EQ(readText(dir / "OUT.IMG"), "previous");
  // Just bad.xpm and OUT.IMG: the failed build added no file. The count relies on runTool having
  // deleted its stderr file.
  EXPECT_EQ(dir.entries().size(), 2u);

  // The length is given because the bytes include a zero, at which a plain C string would end
  // after one byte.
  writeText(dir / "cut.img", std::string("\xFD\x00\xA0", 3));
  const std::string cut = (dir / "cut.img").string();
  r = runTool(dir, "topng " + cut + " " + (dir / "cut.png").string());
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.errors, cut + ": shorter than its 7-byte header\n");
  EXPECT_FALSE(fs::exists(dir / "cut.png"));

  // A directory is said to be one, not read as an empty file.
  fs::create_directory(dir / "folder");
  const std::string folder = (dir / "folder").string();
  r = runTool(dir, "topng " + folder + " " + (dir / "f.png").string());
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.errors, folder + ": cannot open: " + std::strerror(EISDIR) + "\n");
  EXPECT_FALSE(fs::exists(dir / "f.png"));
}

TEST(PictureTool, RefusesBadArguments) {
  ScratchDir dir;
  writeText(dir / "s.xpm", smallXpm);
  const std::string s = (dir / "s.xpm").string(), out = (dir / "S.IMG").string();
  // In turn: no --max, a zero width, only one number after --max, no output name for topng, and an
  // unknown command.
  for (const std::string& args : {std::string("build ") + s + " " + out, "build " + s + " " + out + " --max 0 45",
                                  "build " + s + " " + out + " --max 90", "topng " + out, std::string("draw")}) {
    EXPECT_NE(runTool(dir, args).status, 0) << args;
  }
  EXPECT_FALSE(fs::exists(out));
}

// The committed pictures must keep fitting where the game puts them, however
// they were last edited.
TEST(GamePictures, OpanakFitsItsSideBoxOnDarkGrey) {
  const std::string path = std::string(KVZ_PICTURE_SOURCES) + "/opanak.xpm";
  // The path is also passed as the name, so a parse error points at the real file.
  XpmResult r = parseXpm(readText(path), path);
  ASSERT_EQ(r.error, "");
  const IndexedImage& image = r.image;
  EXPECT_LE(image.width, 90);
  EXPECT_LE(image.height, 45);
  // The outermost pixels must all be colour 8, or the picture's edge would show against a dark
  // grey box. This loop takes the top and bottom rows, the next one the left and right columns.
  for (int x = 0; x < image.width; ++x)
    for (int y : {0, image.height - 1})
      EXPECT_EQ(image.indices[static_cast<size_t>(y) * image.width + x], 8) << x << "," << y;
  for (int y = 0; y < image.height; ++y)
    for (int x : {0, image.width - 1})
      EXPECT_EQ(image.indices[static_cast<size_t>(y) * image.width + x], 8) << x << "," << y;
}

TEST(GamePictures, TitleFitsThePictureBuffer) {
  const std::string path = std::string(KVZ_PICTURE_SOURCES) + "/merac.xpm";
  // The limits are what the frame leaves: 635 - 155 = 480 and 475 - 100 = 375. The build also
  // refuses anything over the 53000-byte buffer, which an image within these limits can still
  // exceed.
  BuildResult built = buildPictureFile(readText(path), path, 480, 375);
  ASSERT_EQ(built.error, "");
  DecodeResult image = decodePictureFile(built.file, "MERAC.IMG");
  ASSERT_EQ(image.error, "");
  // Put at (155, 100), it must stay inside the title screen's frame.
  EXPECT_LE(155 + image.image.width, 635);
  // The size is taken from the decoded file, so it is the one stored in the width and height words
  // that is checked.
  EXPECT_LE(100 + image.image.height, 475);
}

}  // namespace
}  // namespace kvz::pictures
