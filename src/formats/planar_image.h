// The planar image layout shared by screen captures and picture files:
// width and height words, then per row four plane slices of ceil(W/8) bytes.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kvz::planar {

inline size_t sliceBytes(int width) { return (static_cast<size_t>(width) + 7) / 8; }
inline size_t imageBytes(int width, int height) { return 4 + static_cast<size_t>(height) * 4 * sliceBytes(width); }

// The size words at the start of an image.
inline int widthOf(const uint8_t* data) { return data[0] | (data[1] << 8); }
inline int heightOf(const uint8_t* data) { return data[2] | (data[3] << 8); }

// Eight pixels held in one word, the leftmost in the lowest byte whatever the
// machine's byte order, so that a plane byte's pixels are set or read at once.
inline constexpr int groupPixels = 8;
inline constexpr uint64_t lowBitOfEachByte = 0x0101010101010101ULL;

inline uint64_t loadGroup(const uint8_t* p, int count = groupPixels) {
  uint64_t v = 0;
  if (std::endian::native == std::endian::little && count == groupPixels) {
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

inline void storeGroup(uint64_t v, uint8_t* p, int count = groupPixels) {
  if (std::endian::native == std::endian::little && count == groupPixels) {
    std::memcpy(p, &v, sizeof v);
    return;
  }
  for (int i = 0; i < count; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v);
}

// For each byte, its eight bits as bytes 0 or 1 of a group, the most
// significant (the leftmost pixel) first.
inline constexpr auto spreadBits = [] {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < groupPixels; ++i)
      if (b & (0x80 >> i)) t[b] |= uint64_t{1} << (8 * i);
  return t;
}();

// Indexed pixels (values 0..15, `stride` bytes from one row to the next) to
// the planar layout, written to out, which holds imageBytes(width, height).
// Works eight pixels at a time and allocates nothing: the pointer saves its
// background this way on every move.
void encodeInto(const uint8_t* pixels, size_t stride, int width, int height, uint8_t* out);
// The planar rows of a whole image (see whole) to indexed pixels, `stride`
// bytes from one row to the next; allocates nothing.
void decodeInto(const uint8_t* image, uint8_t* pixels, size_t stride);

// Indexed pixels (row-major, values 0..15) to the planar layout.
std::vector<uint8_t> encode(int width, int height, const uint8_t* pixels);

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // row-major
};
// Whether data holds the whole image its size words claim.
bool whole(const uint8_t* data, size_t size);
// The image at the start of data; none when data is shorter than it claims.
std::optional<Pixels> decode(const uint8_t* data, size_t size);

// A picture file: type byte 0xFD, segment and offset words (ignored), the data
// length L, then L bytes of planar image.
std::vector<uint8_t> makePictureFile(const std::vector<uint8_t>& image);
// What is wrong with a picture file; its words are the texts'.
enum class PictureFault {
  none,
  shortHeader,  // shorter than its header
  shortImage,   // shorter than the image length its header gives
};
// The planar image inside a picture file, or what is wrong with the file.
// The image is the file's own bytes, not a copy: the file must outlive it.
struct PictureFileResult {
  std::span<const uint8_t> image;
  PictureFault error = PictureFault::none;
};
PictureFileResult parsePictureFile(const std::vector<uint8_t>& file);
PictureFileResult parsePictureFile(std::vector<uint8_t>&& file) = delete;

}  // namespace kvz::planar
