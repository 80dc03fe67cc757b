// The data files on a machine with a file system: plain files in the data
// directory, found without regard to letter case.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/device.h"

namespace kvz::platform {
namespace fs = std::filesystem;
namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The file opened at its end, and its length; nullopt when it does not open
// or is larger than any data file of the program.
std::optional<uintmax_t> openAtEnd(const std::string& dir, const std::string& name, std::ifstream& in) {
  const auto path = findDataFile(dir, name);
  if (!path) return std::nullopt;
  in.open(*path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uintmax_t>(size) > dataFileByteLimit) return std::nullopt;
  return static_cast<uintmax_t>(size);
}

}  // namespace

std::optional<std::string> findDataFile(const std::string& dir, const std::string& name) {
  const fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
  std::error_code ec;
  if (name.find('/') != std::string::npos) return std::nullopt;
  if (fs::is_regular_file(base / name, ec)) return (base / name).string();
  // Of the names that differ only in letter case the one in capitals comes
  // first in byte order, so where it is a file the search below would find
  // it: the data files are in capitals, and a look saves reading the folder.
  std::string capitals = name;
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (fs::is_regular_file(base / capitals, ec)) return (base / capitals).string();
  std::vector<std::string> matches;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (sameIgnoringCase(candidate, name) && it->is_regular_file(ec)) matches.push_back(candidate);
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());
  return (base / matches.front()).string();
}

std::optional<uintmax_t> dataFileLength(const std::string& dir, const std::string& name) {
  std::ifstream in;
  return openAtEnd(dir, name, in);
}

std::optional<std::vector<uint8_t>> readDataFile(const std::string& dir, const std::string& name) {
  // The whole file in one read, into a buffer of its size.
  std::ifstream in;
  const auto size = openAtEnd(dir, name, in);
  if (!size) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(*size));
  if (!in.seekg(0)) return std::nullopt;
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(*size))) return std::nullopt;
  return bytes;
}

}  // namespace kvz::platform
