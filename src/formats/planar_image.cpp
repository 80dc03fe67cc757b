#include "formats/planar_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace kvz::planar {

namespace {

constexpr int groupPixels = 8;  // one byte of each plane
constexpr int planeCount = 4;
constexpr uint64_t lowBitOfEachByte = 0x0101010101010101ULL;
// Multiplying the low bits of eight bytes by this gathers them into the top
// byte, the first byte's bit leftmost (most significant): byte i's bit lands
// on bit 63 - i and no two partial products meet.
constexpr uint64_t gatherToTopByte = 0x8040201008040201ULL;

// Eight pixels, the first in the lowest byte, whatever the machine's order.
uint64_t loadGroup(const uint8_t* p, int count) {
  uint64_t v = 0;
  if (std::endian::native == std::endian::little && count == groupPixels) {
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void storeGroup(uint64_t v, uint8_t* p, int count) {
  if (std::endian::native == std::endian::little && count == groupPixels) {
    std::memcpy(p, &v, sizeof v);
    return;
  }
  for (int i = 0; i < count; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v);
}

// For each plane byte, the eight pixels it holds as bytes 0 or 1, the
// leftmost pixel (the most significant bit) in the lowest byte.
constexpr auto spreadTable = [] {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < groupPixels; ++i)
      if (b & (0x80 >> i)) t[b] |= uint64_t{1} << (8 * i);
  return t;
}();

}  // namespace

void encodeInto(const uint8_t* pixels, size_t stride, int width, int height, uint8_t* out) {
  out[0] = static_cast<uint8_t>(width & 0xFF);
  out[1] = static_cast<uint8_t>((width >> 8) & 0xFF);
  out[2] = static_cast<uint8_t>(height & 0xFF);
  out[3] = static_cast<uint8_t>((height >> 8) & 0xFF);
  const size_t slice = sliceBytes(width);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = pixels + static_cast<size_t>(y) * stride;
    uint8_t* row = out + 4 + static_cast<size_t>(y) * planeCount * slice;
    for (size_t g = 0; g < slice; ++g) {
      const int count = std::min(groupPixels, width - static_cast<int>(g) * groupPixels);
      const uint64_t v = loadGroup(src + g * groupPixels, count);
      for (int k = 0; k < planeCount; ++k)
        row[k * slice + g] = static_cast<uint8_t>((((v >> k) & lowBitOfEachByte) * gatherToTopByte) >> 56);
    }
  }
}

void decodeInto(const uint8_t* image, uint8_t* pixels, size_t stride) {
  const int width = widthOf(image), height = heightOf(image);
  const size_t slice = sliceBytes(width);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = image + 4 + static_cast<size_t>(y) * planeCount * slice;
    uint8_t* dst = pixels + static_cast<size_t>(y) * stride;
    for (size_t g = 0; g < slice; ++g) {
      const uint64_t v = spreadTable[row[g]] | (spreadTable[row[slice + g]] << 1) |
                         (spreadTable[row[2 * slice + g]] << 2) | (spreadTable[row[3 * slice + g]] << 3);
      storeGroup(v, dst + g * groupPixels, std::min(groupPixels, width - static_cast<int>(g) * groupPixels));
    }
  }
}

std::vector<uint8_t> encode(int width, int height, const uint8_t* pixels) {
  std::vector<uint8_t> out(imageBytes(width, height));
  encodeInto(pixels, static_cast<size_t>(width), width, height, out.data());
  return out;
}

bool whole(const uint8_t* data, size_t size) { return size >= 4 && imageBytes(widthOf(data), heightOf(data)) <= size; }

std::optional<Pixels> decode(const uint8_t* data, size_t size) {
  if (!whole(data, size)) return std::nullopt;
  Pixels p;
  p.width = widthOf(data);
  p.height = heightOf(data);
  p.indices.assign(static_cast<size_t>(p.width) * p.height, 0);
  decodeInto(data, p.indices.data(), static_cast<size_t>(p.width));
  return p;
}

std::vector<uint8_t> makePictureFile(const std::vector<uint8_t>& image) {
  const uint8_t header[7] = {0xFD,
                             0x00,
                             0xA0,
                             0x00,
                             0x00,
                             static_cast<uint8_t>(image.size() & 0xFF),
                             static_cast<uint8_t>((image.size() >> 8) & 0xFF)};
  std::vector<uint8_t> out(sizeof header + image.size());
  std::copy(std::begin(header), std::end(header), out.begin());
  std::copy(image.begin(), image.end(), out.begin() + sizeof header);
  return out;
}

PictureFileResult parsePictureFile(const std::vector<uint8_t>& file) {
  PictureFileResult r;
  if (file.size() < 7) {
    r.error = "shorter than its 7-byte header";
    return r;
  }
  size_t length = file[5] | (file[6] << 8);
  if (file.size() < 7 + length) {
    r.error = "shorter than the image length its header gives";
    return r;
  }
  r.image.assign(file.begin() + 7, file.begin() + 7 + static_cast<long>(length));
  return r;
}

}  // namespace kvz::planar
