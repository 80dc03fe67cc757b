// kvizotek-font: compiles the font's text source into C14.FNT and renders a
// preview sheet of a font file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "font.h"
#include "file_io.h"
#include "formats/palette.h"
#include "formats/png_file.h"
#include "render.h"
#include "texts/font_tool_texts.h"
#include "texts/format_texts.h"
#include "texts/tool_file_texts.h"

namespace {

namespace fs = std::filesystem;

// Says why on the terminal when the file cannot be read.
bool readFile(const std::string& path, std::string& out) {
  std::string error;
  auto content = kvz::toolio::readFile(path, error);
  if (!content) {
    std::cerr << error << "\n";
    return false;
  }
  out = std::move(*content);
  return true;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string error = kvz::toolio::writeFileAtomically(path, bytes);
  if (!error.empty()) std::cerr << error << "\n";
  return error.empty();
}

std::optional<kvz::font::Font> loadFontFile(const std::string& path) {
  std::string bytes;
  if (!readFile(path, bytes)) return std::nullopt;
  auto result = kvz::font::decodeFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), path);
  if (!result.font) std::cerr << result.error << "\n";
  return result.font;
}

int compile(const std::string& sourcePath, const std::string& outPath) {
  std::string text;
  if (!readFile(sourcePath, text)) return 1;
  auto result = kvz::font::parseSource(text, sourcePath);
  if (!result.font) {
    std::cerr << result.error << "\n";
    return 1;
  }
  const std::vector<uint8_t> bytes = kvz::font::encodeFile(*result.font);
  return writeFileAtomically(outPath, std::string(bytes.begin(), bytes.end())) ? 0 : 1;
}

int decompile(const std::string& fontPath, const std::string& outPath, int defaultAdvance) {
  auto font = loadFontFile(fontPath);
  if (!font) return 1;
  return writeFileAtomically(outPath, kvz::font::formatSource(*font, defaultAdvance)) ? 0 : 1;
}

int preview(const std::string& fontPath, const std::string& pngPath) {
  auto font = loadFontFile(fontPath);
  if (!font) return 1;
  const kvz::font::Canvas sheet = kvz::font::renderPreview(*font);
  const std::string temp = pngPath + ".tmp";
  if (const kvz::PngError error =
          kvz::writeIndexedPng(temp, sheet.width, sheet.height, sheet.pixels.data(), kvz::startPalette);
      error.failed()) {
    std::cerr << kvz::texts::pngFailure(temp, error) << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  std::error_code ec;
  fs::rename(temp, pngPath, ec);
  if (ec) {
    std::cerr << pngPath << ": " << ec.message() << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}

void usage() { std::cerr << kvz::texts::fontToolUsage; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "compile") return compile(args[1], args[2]);
  if (args.size() == 3 && args[0] == "preview") return preview(args[1], args[2]);
  if (args.size() == 3 && args[0] == "decompile") return decompile(args[1], args[2], 8);
  usage();
  return 2;
}
