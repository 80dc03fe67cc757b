// The runner's shots: written without libpng, yet byte for byte the files
// libpng writes, and read back with the pixels and palette they were given.
#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "formats/png_file.h"
#include "support/session.h"
#include "texts/format_texts.h"

namespace kvz {
namespace {

// The file as libpng writes an indexed image with the default settings.
std::string libpngFile(const std::string& path, int width, int height, const uint8_t* indices, const Palette& palette) {
  FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return {};
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[colourCount];
  for (int i = 0; i < colourCount; ++i)
    colours[i] = {expand6to8(palette[i].r), expand6to8(palette[i].g), expand6to8(palette[i].b)};
  png_set_PLTE(png, info, colours, colourCount);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, indices + static_cast<size_t>(y) * width);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return path;
}

void expectLikeLibpngAndReadBack(const test::DataDir& dir, const std::vector<uint8_t>& image) {
  EXPECT_FALSE(writeIndexedPng(dir.file("own.png"), screenWidth, screenHeight, image.data(), startPalette).failed());
  EXPECT_NE(libpngFile(dir.file("libpng.png"), screenWidth, screenHeight, image.data(), startPalette), "");
  EXPECT_EQ(dir.read("own.png"), dir.read("libpng.png"));
  const IndexedPng back = readIndexedPng(dir.file("own.png"));
  EXPECT_EQ(std::make_tuple(back.error.failed(), back.width, back.height),
            std::make_tuple(false, screenWidth, screenHeight));
  EXPECT_EQ(back.indices, image);
  std::vector<std::array<uint8_t, 3>> palette;
  for (const Rgb6& c : startPalette) palette.push_back({expand6to8(c.r), expand6to8(c.g), expand6to8(c.b)});
  EXPECT_EQ(back.palette, palette);
}

TEST(PngFile, WritesWhatLibpngWritesAndReadsBack) {
  test::DataDir dir;
  // A screen of flat areas, and one of noise whose data fills many chunks.
  std::vector<uint8_t> flat(screenWidth * screenHeight), noise(flat.size());
  for (size_t i = 0; i < flat.size(); ++i) flat[i] = static_cast<uint8_t>((i / screenWidth / 40 + i % 7 / 6) % 16);
  std::mt19937 random(7);
  for (uint8_t& v : noise) v = static_cast<uint8_t>(random() % 16);
  expectLikeLibpngAndReadBack(dir, flat);
  expectLikeLibpngAndReadBack(dir, noise);
  EXPECT_GT(dir.read("own.png").size(), 2 * 8192u);
  const std::string missing = dir.file("no/such/dir.png");
  EXPECT_EQ(texts::pngFailure(missing, writeIndexedPng(missing, 1, 1, flat.data(), startPalette)),
            missing + ": " + std::strerror(ENOENT));
}

}  // namespace
}  // namespace kvz
