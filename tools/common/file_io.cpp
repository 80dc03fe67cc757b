#include "file_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "texts/tool_file_texts.h"

namespace kvz::toolio {

std::optional<std::string> readFile(const std::string& path, std::string& error) {
  // A directory opens as a stream that reads as empty, and would be taken for
  // an empty file.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    error = texts::fileCannotOpen(path, std::strerror(EISDIR));
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = texts::fileCannotOpen(path, std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    error = texts::fileCannotRead(path);
    return std::nullopt;
  }
  return content.str();
}

std::string temporaryPathFor(const std::string& path) { return path + ".tmp" + std::to_string(::getpid()); }

std::string renameInto(const std::string& temporary, const std::string& path) {
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (!ec) return {};
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  return texts::fileCannotWrite(path, ec.message());
}

std::string writeFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string temporary = temporaryPathFor(path);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return texts::temporaryCannotCreate(path, temporary, std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return texts::temporaryCannotWrite(path, temporary);
    }
  }
  return renameInto(temporary, path);
}

}  // namespace kvz::toolio
