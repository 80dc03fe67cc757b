// Joining texts into one string.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace kvz {

// The parts one after another. Used instead of a literal + std::string, which
// GCC 12 at -O3 wrongly reports as overlapping copies (-Wrestrict) from
// inside the standard library.
inline std::string joined(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  std::string out;
  out.reserve(size);
  for (const std::string_view part : parts) out.append(part);
  return out;
}

}  // namespace kvz
