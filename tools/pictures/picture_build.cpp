#include "picture_build.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "file_io.h"
#include "formats/joined.h"
#include "formats/palette.h"
#include "formats/planar_image.h"
#include "formats/png_file.h"
#include "texts/format_texts.h"
#include "texts/picture_tool_texts.h"

namespace kvz::pictures {

BuildResult buildPictureFile(std::string_view xpmText, const std::string& fileName, int maxWidth, int maxHeight) {
  BuildResult result;
  XpmResult xpm = parseXpm(xpmText, fileName);
  if (!xpm.error.empty()) {
    result.error = xpm.error;
    return result;
  }
  const IndexedImage& image = xpm.image;
  const std::string where = joined({fileName, ":", std::to_string(xpm.valuesLine), ": "});
  if (image.width > maxWidth || image.height > maxHeight) {
    result.error = texts::pictureLargerThanAllowed(where, image.width, image.height, maxWidth, maxHeight);
    return result;
  }
  const size_t bytes = planar::imageBytes(image.width, image.height);
  if (bytes > maxImageBytes) {
    result.error = texts::pictureOverBuffer(where, image.width, image.height, bytes, maxImageBytes);
    return result;
  }
  result.file = planar::makePictureFile(planar::encode(image.width, image.height, image.indices.data()));
  return result;
}

DecodeResult decodePictureFile(const std::vector<uint8_t>& file, const std::string& fileName) {
  DecodeResult result;
  planar::PictureFileResult parsed = planar::parsePictureFile(file);
  if (parsed.error != planar::PictureFault::none) {
    result.error = joined({fileName, ": ", texts::pictureFaultWords(parsed.error)});
    return result;
  }
  if (parsed.image.size() > maxImageBytes) {
    result.error = texts::pictureDataOverBuffer(fileName, parsed.image.size(), maxImageBytes);
    return result;
  }
  auto pixels = planar::decode(parsed.image.data(), parsed.image.size());
  if (!pixels) {
    result.error = texts::pictureDataShort(fileName);
    return result;
  }
  if (pixels->width == 0 || pixels->height == 0) {
    result.error = texts::pictureWithoutPixels(fileName);
    return result;
  }
  result.image = {pixels->width, pixels->height, std::move(pixels->indices)};
  return result;
}

std::string writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  return toolio::writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string writePngAtomically(const std::string& path, const IndexedImage& image) {
  const std::string temporary = toolio::temporaryPathFor(path);
  const PngError error = writeIndexedPng(temporary, image.width, image.height, image.indices.data(), startPalette);
  if (error.failed()) {
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    return texts::pngFailure(temporary, error);
  }
  return toolio::renameInto(temporary, path);
}

}  // namespace kvz::pictures
