#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/palette.h"

namespace kvz {

// What went wrong with a PNG file; the words for it are the texts' (users
// of the formats add them), so that this layer holds no message.
enum class PngFault {
  none,
  system,         // the system refused: errorNumber says why
  noZlib,         // zlibLibrary could not be loaded
  noMemory,       // the coder could not be set up
  notCompressed,  // the image data could not be compressed
  notPng,         // the file is no PNG, or is damaged
  notIndexed,     // a PNG, but not of indexed colours
  tooLarge,       // wider or taller than any image the tools take
};
struct PngError {
  PngFault fault = PngFault::none;
  int errorNumber = 0;  // errno, for PngFault::system
  bool failed() const { return fault != PngFault::none; }
};

// The compression library, loaded by name when a file is first written.
inline constexpr const char* zlibLibrary = "libz.so.1";

// Writes an 8-bit indexed PNG (colour type 3) with exactly 16 palette entries,
// each 6-bit value expanded to 8 bits.
PngError writeIndexedPng(const std::string& path, int width, int height, const uint8_t* indices,
                         const Palette& palette);

struct IndexedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;                 // row-major palette indices
  std::vector<std::array<uint8_t, 3>> palette;  // 8-bit RGB entries of the file
  PngError error;                               // none when read
};
// Reads an 8-bit (or smaller) indexed PNG; other kinds give an error.
IndexedPng readIndexedPng(const std::string& path);

}  // namespace kvz
