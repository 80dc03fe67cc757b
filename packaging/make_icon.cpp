// kvizotek-icon: the desktop icon, made from one of the game's own picture
// files: its background colour becomes transparent, the picture is centred
// on a square and resampled to the size asked for. A maskable icon (for a
// phone's home screen, which cuts icons to its own shape) keeps the
// background, opaque, and the picture inside the circle every shape holds.
// Written as a PNG file, or as a C++ header of RGBA bytes (OUT ending in .h)
// for the game's window.
#include <png.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "picture_build.h"
#include "formats/palette.h"

namespace {

int fail(const std::string& message) {
  std::cerr << "kvizotek-icon: " << message << "\n";
  return 1;
}

struct Box {
  int left, top, right, bottom;  // right and bottom exclusive
};

// The smallest box holding every pixel that differs from the top-left one,
// which is taken for the background; empty when the picture is all background.
Box contentBox(const kvz::pictures::IndexedImage& image) {
  const uint8_t background = image.indices[0];
  Box box{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.indices[static_cast<size_t>(y) * image.width + x] != background) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

// How much of each source cell [i, i + 1) the destination cell
// [d * scale, (d + 1) * scale) covers: area averaging, which keeps the pixel
// art sharp when enlarging and loses no thin line when shrinking.
struct Tap {
  int source;
  double weight;
};
std::vector<std::vector<Tap>> taps(int destination, int source) {
  const double scale = static_cast<double>(source) / destination;
  std::vector<std::vector<Tap>> out(destination);
  for (int d = 0; d < destination; ++d) {
    const double from = d * scale, to = (d + 1) * scale;
    for (int s = static_cast<int>(from); s < source && s < to; ++s) {
      const double overlap = std::min<double>(to, s + 1) - std::max<double>(from, s);
      if (overlap > 0) out[d].push_back({s, overlap / scale});
    }
  }
  return out;
}

// The part of a maskable icon's side that its safe circle spans.
constexpr double maskableSafeDiameter = 0.8;

// Where the picture's box sits on the square canvas the icon is drawn from:
// a margin of 1/16 of the picture's longer side, or for a maskable icon
// room enough that the picture's corners are in the safe circle.
struct Canvas {
  int side, offsetX, offsetY;
};
Canvas canvasFor(const Box& box, bool maskable) {
  const int width = box.right - box.left, height = box.bottom - box.top;
  const int longer = std::max(width, height);
  const int side = maskable ? static_cast<int>(std::ceil(std::hypot(width, height) / maskableSafeDiameter))
                            : longer + 2 * std::max(1, longer / 16);
  return {side, (side - width) / 2, (side - height) / 2};
}

// Red, green, blue and coverage; summed, the colours are premultiplied.
using Colour = std::array<double, 4>;
constexpr int coverage = 3;

// The picture on its canvas: the colour and coverage of one canvas cell.
// The background is transparent, except on a maskable icon.
struct PlacedPicture {
  const kvz::pictures::IndexedImage& image;
  const Box& box;
  Canvas canvas;
  bool maskable;

  Colour cell(int x, int y) const {
    const int width = box.right - box.left, height = box.bottom - box.top;
    const int px = x - canvas.offsetX + box.left, py = y - canvas.offsetY + box.top;
    const bool inside =
        x >= canvas.offsetX && y >= canvas.offsetY && x < canvas.offsetX + width && y < canvas.offsetY + height;
    const uint8_t background = image.indices[0];
    const uint8_t index = inside ? image.indices[static_cast<size_t>(py) * image.width + px] : background;
    if (index == background && !maskable) return {0, 0, 0, 0};
    const kvz::Rgb6 c = kvz::startPalette[index & 15];
    return {static_cast<double>(kvz::expand6to8(c.r)), static_cast<double>(kvz::expand6to8(c.g)),
            static_cast<double>(kvz::expand6to8(c.b)), 1};
  }
};

// The canvas cells one icon pixel covers, weighted by how much of each.
Colour averaged(const PlacedPicture& picture, const std::vector<Tap>& rowTaps, const std::vector<Tap>& columnTaps) {
  Colour sum = {0, 0, 0, 0};
  for (const Tap& ty : rowTaps)
    for (const Tap& tx : columnTaps) {
      const Colour c = picture.cell(tx.source, ty.source);
      const double w = tx.weight * ty.weight;
      for (int k = 0; k < coverage; ++k) sum[k] += c[k] * c[coverage] * w;
      sum[coverage] += c[coverage] * w;
    }
  return sum;
}

// A premultiplied sum as one RGBA pixel.
void storePixel(const Colour& sum, uint8_t* out) {
  const double alpha = std::clamp(sum[coverage], 0.0, 1.0);
  for (int k = 0; k < coverage; ++k)
    out[k] = alpha > 0 ? static_cast<uint8_t>(std::clamp(sum[k] / sum[coverage], 0.0, 255.0) + 0.5) : 0;
  out[coverage] = static_cast<uint8_t>(alpha * 255 + 0.5);
}

// RGBA rows of a size x size icon.
std::vector<uint8_t> renderIcon(const kvz::pictures::IndexedImage& image, const Box& box, int size, bool maskable) {
  const PlacedPicture picture{image, box, canvasFor(box, maskable), maskable};
  const auto tapsX = taps(size, picture.canvas.side), tapsY = taps(size, picture.canvas.side);
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      storePixel(averaged(picture, tapsY[y], tapsX[x]), &rgba[(static_cast<size_t>(y) * size + x) * 4]);
  return rgba;
}

// The icon as a header: its size and its RGBA rows, top row first.
bool writeHeader(const std::string& path, const std::string& source, int size, const std::vector<uint8_t>& rgba) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "// The window icon, made by kvizotek-icon from " << source << ".\n"
      << "#pragma once\n#include <cstdint>\n\n"
      << "inline constexpr int windowIconSize = " << size << ";\n"
      << "inline constexpr uint8_t windowIconRgba[] = {";
  for (size_t i = 0; i < rgba.size(); ++i) out << (i % 16 == 0 ? "\n    " : " ") << int{rgba[i]} << ",";
  out << "\n};\n";
  out.close();
  return static_cast<bool>(out);
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
  if (argc != (maskable ? 5 : 4)) return fail("usage: kvizotek-icon [--maskable] PICTURE.IMG SIZE OUT.png|OUT.h");
  const int first = maskable ? 2 : 1;
  const std::string input = argv[first], sizeWord = argv[first + 1], output = argv[first + 2];
  int size = 0;
  auto [end, ec] = std::from_chars(sizeWord.data(), sizeWord.data() + sizeWord.size(), size);
  if (ec != std::errc() || end != sizeWord.data() + sizeWord.size() || size < 8 || size > 1024)
    return fail("SIZE must be a number from 8 to 1024, not '" + sizeWord + "'");

  std::ifstream in(input, std::ios::binary);
  if (!in) return fail(input + ": cannot read");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  kvz::pictures::DecodeResult decoded = kvz::pictures::decodePictureFile(bytes, input);
  if (!decoded.error.empty()) return fail(decoded.error);
  const Box box = contentBox(decoded.image);
  if (box.right <= box.left) return fail(input + ": the picture is all background");

  std::vector<uint8_t> rgba = renderIcon(decoded.image, box, size, maskable);
  if (endsWith(output, ".h")) {
    if (!writeHeader(output, std::filesystem::path(input).filename().string(), size, rgba))
      return fail(output + ": cannot write");
    return 0;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(size);
  png.height = static_cast<png_uint_32>(size);
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, output.c_str(), 0, rgba.data(), 0, nullptr))
    return fail(output + ": " + png.message);
  return 0;
}
