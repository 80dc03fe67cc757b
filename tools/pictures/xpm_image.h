// XPM (version 3) images limited to the program's 16 colours: the editable
// source of the game's pictures, as paint programs such as GIMP save them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvz::pictures {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // row-major, indices into startPalette
  bool operator==(const IndexedImage&) const = default;
};

struct XpmResult {
  IndexedImage image;
  int valuesLine = 0;  // line of the "W H colours chars" string, for later size complaints
  std::string error;   // "file:line: message"; empty when parsed
};

// Every colour must be written as #RRGGBB (or #RRRRGGGGBBBB) and be exactly one
// of startPalette's entries expanded to 8 bits; "None" is refused because the
// game draws every pixel.
XpmResult parseXpm(std::string_view text, const std::string& fileName);

// The XPM text of an image, one character per pixel.
std::string formatXpm(const IndexedImage& image, std::string_view name);

}  // namespace kvz::pictures
