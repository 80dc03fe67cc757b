#include "formats/planar_image.h"

#include <algorithm>
#include <array>

namespace kvz::planar {

namespace {

constexpr int planeCount = 4;
// Multiplying the low bits of eight bytes by this gathers them into the top
// byte, the first byte's bit leftmost (most significant): byte i's bit lands
// on bit 63 - i and no two partial products meet.
constexpr uint64_t gatherToTopByte = 0x8040201008040201ULL;

}  // namespace

namespace {

// The byte of plane k of eight pixels held as a group.
uint8_t planeByte(uint64_t group, int k) {
  return static_cast<uint8_t>((((group >> k) & lowBitOfEachByte) * gatherToTopByte) >> 56);
}

// Writes one group's four plane bytes, the planes a slice apart.
void putPlanes(uint64_t group, uint8_t* at, size_t slice) {
  at[0] = planeByte(group, 0);
  at[slice] = planeByte(group, 1);
  at[2 * slice] = planeByte(group, 2);
  at[3 * slice] = planeByte(group, 3);
}

uint64_t takePlanes(const uint8_t* at, size_t slice) {
  return spreadBits[at[0]] | (spreadBits[at[slice]] << 1) | (spreadBits[at[2 * slice]] << 2) |
         (spreadBits[at[3 * slice]] << 3);
}

}  // namespace

void encodeInto(const uint8_t* pixels, size_t stride, int width, int height, uint8_t* out) {
  out[0] = static_cast<uint8_t>(width & 0xFF);
  out[1] = static_cast<uint8_t>((width >> 8) & 0xFF);
  out[2] = static_cast<uint8_t>(height & 0xFF);
  out[3] = static_cast<uint8_t>((height >> 8) & 0xFF);
  const size_t slice = sliceBytes(width);
  const size_t wholeGroups = static_cast<size_t>(width) / groupPixels;
  const int tail = width % groupPixels;  // pixels in a last, partial group
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = pixels + static_cast<size_t>(y) * stride;
    uint8_t* row = out + 4 + static_cast<size_t>(y) * planeCount * slice;
    for (size_t g = 0; g < wholeGroups; ++g) putPlanes(loadGroup(src + g * groupPixels), row + g, slice);
    if (tail > 0) putPlanes(loadGroup(src + wholeGroups * groupPixels, tail), row + wholeGroups, slice);
  }
}

void decodeInto(const uint8_t* image, uint8_t* pixels, size_t stride) {
  const int width = widthOf(image), height = heightOf(image);
  const size_t slice = sliceBytes(width);
  const size_t wholeGroups = static_cast<size_t>(width) / groupPixels;
  const int tail = width % groupPixels;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = image + 4 + static_cast<size_t>(y) * planeCount * slice;
    uint8_t* dst = pixels + static_cast<size_t>(y) * stride;
    for (size_t g = 0; g < wholeGroups; ++g) storeGroup(takePlanes(row + g, slice), dst + g * groupPixels);
    if (tail > 0) storeGroup(takePlanes(row + wholeGroups, slice), dst + wholeGroups * groupPixels, tail);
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
    r.error = PictureFault::shortHeader;
    return r;
  }
  size_t length = file[5] | (file[6] << 8);
  if (file.size() < 7 + length) {
    r.error = PictureFault::shortImage;
    return r;
  }
  r.image = std::span(file).subspan(7, length);
  return r;
}

}  // namespace kvz::planar
