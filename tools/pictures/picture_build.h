// Picture files from XPM sources and PNG review images from picture files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "xpm_image.h"

namespace kvz::pictures {

// The game loads a picture into a buffer of this many bytes.
inline constexpr size_t maxImageBytes = 53000;

struct BuildResult {
  std::vector<uint8_t> file;  // the picture file
  std::string error;          // "file:line: message"
};
// The picture file of an XPM source no larger than maxWidth x maxHeight.
BuildResult buildPictureFile(std::string_view xpmText, const std::string& fileName, int maxWidth, int maxHeight);

struct DecodeResult {
  IndexedImage image;
  std::string error;  // "file: message"
};
DecodeResult decodePictureFile(const std::vector<uint8_t>& file, const std::string& fileName);

// Writes beside the path and renames, so a failed run never leaves a partial
// file. Returns an error message, empty on success.
std::string writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
std::string writePngAtomically(const std::string& path, const IndexedImage& image);

}  // namespace kvz::pictures
