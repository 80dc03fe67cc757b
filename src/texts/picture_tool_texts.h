// What kvizotek-pictures writes on the terminal: its usage and the faults
// of the pictures it builds or reads back. Plain ASCII.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/joined.h"

namespace kvz::texts {

inline constexpr std::string_view pictureToolUsage =
    "usage: kvizotek-pictures build SRC.xpm OUT.IMG --max W H\n"
    "       kvizotek-pictures topng IN.IMG OUT.png\n";
inline constexpr std::string_view maxNeedsNumbers = "--max needs two positive numbers\n";

// A picture's size as "W x H".
inline std::string pictureSize(int width, int height) {
  return joined({std::to_string(width), " x ", std::to_string(height)});
}

// where: "FILE:LINE: ", the line of the source that gives the size.
inline std::string pictureLargerThanAllowed(std::string_view where, int width, int height, int maxWidth,
                                            int maxHeight) {
  return joined({where, "image is ", pictureSize(width, height), " pixels, larger than the allowed ",
                 pictureSize(maxWidth, maxHeight)});
}
inline std::string pictureOverBuffer(std::string_view where, int width, int height, size_t bytes, size_t bufferBytes) {
  return joined({where, "image of ", pictureSize(width, height), " pixels takes ", std::to_string(bytes),
                 " bytes, more than the game's picture buffer of ", std::to_string(bufferBytes)});
}

// The faults of a picture file read back, each after "FILE: ".
inline std::string pictureDataOverBuffer(std::string_view file, size_t bytes, size_t bufferBytes) {
  return joined({file, ": image data of ", std::to_string(bytes), " bytes does not fit the game's picture buffer of ",
                 std::to_string(bufferBytes)});
}
inline std::string pictureDataShort(std::string_view file) {
  return joined({file, ": image data is shorter than its width and height need"});
}
inline std::string pictureWithoutPixels(std::string_view file) { return joined({file, ": image has no pixels"}); }

}  // namespace kvz::texts
