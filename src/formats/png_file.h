#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/palette.h"

namespace kvz {

// Writes an 8-bit indexed PNG (colour type 3) with exactly 16 palette entries,
// each 6-bit value expanded to 8 bits. Returns an error message, empty on success.
std::string writeIndexedPng(const std::string& path, int width, int height, const uint8_t* indices,
                            const Palette& palette);

struct IndexedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;                 // row-major palette indices
  std::vector<std::array<uint8_t, 3>> palette;  // 8-bit RGB entries of the file
  std::string error;                            // empty when read
};
// Reads an 8-bit (or smaller) indexed PNG; other kinds give an error.
IndexedPng readIndexedPng(const std::string& path);

}  // namespace kvz
