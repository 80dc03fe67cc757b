// The words for what went wrong with a PNG or a picture file, for the
// runner's and the tools' lines: the formats give only the fault.
#pragma once
#include <cstring>
#include <string>
#include <string_view>

#include "formats/joined.h"
#include "formats/planar_image.h"
#include "formats/png_file.h"

namespace kvz::texts {

inline std::string pngErrorWords(const PngError& error) {
  switch (error.fault) {
    case PngFault::none: break;
    case PngFault::system: return std::strerror(error.errorNumber);
    case PngFault::noZlib: return joined({"cannot load ", zlibLibrary});
    case PngFault::noMemory: return "out of memory";
    case PngFault::notCompressed: return "cannot write";
    case PngFault::notPng: return "not a readable PNG file";
    case PngFault::notIndexed: return "not an indexed-colour PNG";
    case PngFault::tooLarge: return "image too large";
  }
  return {};
}

// A PNG file that could not be written (or read), as "FILE: why".
inline std::string pngFailure(std::string_view file, const PngError& error) {
  return joined({file, ": ", pngErrorWords(error)});
}

inline std::string_view pictureFaultWords(planar::PictureFault fault) {
  switch (fault) {
    case planar::PictureFault::none: break;
    case planar::PictureFault::shortHeader: return "shorter than its 7-byte header";
    case planar::PictureFault::shortImage: return "shorter than the image length its header gives";
  }
  return {};
}

}  // namespace kvz::texts
