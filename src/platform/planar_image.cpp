#include "platform/planar_image.h"

#include <algorithm>

namespace kvz::planar {

std::vector<uint8_t> encode(int width, int height, const uint8_t* pixels) {
  std::vector<uint8_t> out(imageBytes(width, height), 0);
  out[0] = static_cast<uint8_t>(width & 0xFF);
  out[1] = static_cast<uint8_t>((width >> 8) & 0xFF);
  out[2] = static_cast<uint8_t>(height & 0xFF);
  out[3] = static_cast<uint8_t>((height >> 8) & 0xFF);
  const size_t slice = sliceBytes(width);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = out.data() + 4 + static_cast<size_t>(y) * 4 * slice;
    for (int x = 0; x < width; ++x) {
      uint8_t c = pixels[static_cast<size_t>(y) * width + x];
      for (int k = 0; k < 4; ++k)
        if (c & (1 << k)) row[k * slice + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return out;
}

bool whole(const uint8_t* data, size_t size) {
  return size >= 4 && imageBytes(data[0] | (data[1] << 8), data[2] | (data[3] << 8)) <= size;
}

std::optional<Pixels> decode(const uint8_t* data, size_t size) {
  if (!whole(data, size)) return std::nullopt;
  Pixels p;
  p.width = data[0] | (data[1] << 8);
  p.height = data[2] | (data[3] << 8);
  const size_t slice = sliceBytes(p.width);
  p.indices.assign(static_cast<size_t>(p.width) * p.height, 0);
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = data + 4 + static_cast<size_t>(y) * 4 * slice;
    for (int x = 0; x < p.width; ++x) {
      uint8_t c = 0;
      for (int k = 0; k < 4; ++k)
        if (row[k * slice + x / 8] & (0x80 >> (x % 8))) c |= static_cast<uint8_t>(1 << k);
      p.indices[static_cast<size_t>(y) * p.width + x] = c;
    }
  }
  return p;
}

std::vector<uint8_t> makePictureFile(const std::vector<uint8_t>& image) {
  const uint8_t header[7] = {0xFD, 0x00, 0xA0, 0x00, 0x00, static_cast<uint8_t>(image.size() & 0xFF),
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
