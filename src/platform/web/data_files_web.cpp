// The data files in the browser: the page fetched them before the program
// started and keeps them by name; a file it could not fetch is missing.
#include "platform/device.h"
#include "platform/web/page.h"

namespace kvz::platform {

std::optional<uintmax_t> dataFileLength(const std::string&, const std::string& name) {
  const int length = kvz_page_data_length(name.c_str());
  if (length < 0 || static_cast<size_t>(length) > dataFileByteLimit) return std::nullopt;
  return static_cast<uintmax_t>(length);
}

std::optional<std::vector<uint8_t>> readDataFile(const std::string& dir, const std::string& name) {
  const auto length = dataFileLength(dir, name);
  if (!length) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(*length));
  kvz_page_data_read(name.c_str(), bytes.data());
  return bytes;
}

}  // namespace kvz::platform
