// The planar image layout shared by screen captures and picture files:
// width and height words, then per row four plane slices of ceil(W/8) bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvz::planar {

inline size_t sliceBytes(int width) { return (static_cast<size_t>(width) + 7) / 8; }
inline size_t imageBytes(int width, int height) { return 4 + static_cast<size_t>(height) * 4 * sliceBytes(width); }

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
// The planar image inside a picture file, or an error message.
struct PictureFileResult {
  std::vector<uint8_t> image;
  std::string error;  // empty when the file is sound
};
PictureFileResult parsePictureFile(const std::vector<uint8_t>& file);

}  // namespace kvz::planar
