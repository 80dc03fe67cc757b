// kvizotek-pictures: builds the game's picture files from XPM sources and
// turns picture files back into PNG for review.
#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "formats/joined.h"
#include "picture_build.h"
#include "texts/picture_tool_texts.h"

namespace kvz::pictures {
namespace {

std::optional<int> parseDimension(std::string_view word) {
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < 1) return std::nullopt;
  return value;
}

int fail(std::string_view message) {
  std::cerr << message << "\n";
  return 1;
}

int runBuild(const std::vector<std::string>& args) {
  if (args.size() != 5 || args[2] != "--max") return fail(texts::pictureToolUsage);
  auto maxWidth = parseDimension(args[3]);
  auto maxHeight = parseDimension(args[4]);
  if (!maxWidth || !maxHeight) return fail(joined({texts::maxNeedsNumbers, texts::pictureToolUsage}));
  const std::string& source = args[0];
  std::string error;
  auto text = kvz::toolio::readFile(source, error);
  if (!text) return fail(error);
  BuildResult built = buildPictureFile(*text, source, *maxWidth, *maxHeight);
  if (!built.error.empty()) return fail(built.error);
  error = writeFileAtomically(args[1], built.file);
  return error.empty() ? 0 : fail(error);
}

int runToPng(const std::vector<std::string>& args) {
  if (args.size() != 2) return fail(texts::pictureToolUsage);
  const std::string& input = args[0];
  std::string error;
  auto bytes = kvz::toolio::readFile(input, error);
  if (!bytes) return fail(error);
  DecodeResult decoded = decodePictureFile(std::vector<uint8_t>(bytes->begin(), bytes->end()), input);
  if (!decoded.error.empty()) return fail(decoded.error);
  error = writePngAtomically(args[1], decoded.image);
  return error.empty() ? 0 : fail(error);
}

}  // namespace
}  // namespace kvz::pictures

int main(int argc, char** argv) {
  using namespace kvz::pictures;
  if (argc < 2) return fail(kvz::texts::pictureToolUsage);
  const std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "build") return runBuild(args);
  if (command == "topng") return runToPng(args);
  return fail(kvz::texts::pictureToolUsage);
}
