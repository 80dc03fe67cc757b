// A picture file (OPANAK.IMG, MERAC.IMG) as the game loads it into its
// picture buffer and puts it on the screen, and as the picture tool reads it.
#include <cstdlib>  // mkdtemp

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "picture_build.h"
#include "platform/device.h"
#include "formats/data_files.h"
#include "formats/planar_image.h"

namespace {

// The game reads its pictures from a directory; each run gets its own,
// removed when the run ends.
struct PictureDirectory {
  std::string path;
  PictureDirectory() {
    char name[] = "/tmp/kvz-fuzz-picture-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    path = name;
  }
  ~PictureDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& pictureDirectory() {
  static const PictureDirectory dir;
  return dir.path;
}

}  // namespace

KVZ_FUZZ_TARGET {
  using namespace kvz;
  const std::vector<uint8_t> file(data, data + size);
  {
    std::ofstream out(pictureDirectory() + "/MERAC.IMG", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The buffer also serves the button animation, so it may hold an older image.
  static auto buffer = std::make_unique<ImageBuffer>(53000);
  std::memset(buffer->bytes.data(), 0x5A, buffer->bytes.size());
  static auto screen = std::make_unique<Screen>();
  if (platform::loadPictureFile(pictureDirectory(), std::string(datafiles::titlePicture), *buffer)) {
    const planar::PictureFileResult parsed = planar::parsePictureFile(file);
    KVZ_FUZZ_CHECK(parsed.error == planar::PictureFault::none);
    KVZ_FUZZ_CHECK(planar::decode(parsed.image.data(), parsed.image.size()).has_value());
    for (const auto& [x, y] : {std::pair{155, 100}, {534, 15}, {534, 73}, {0, 0}, {639, 479}})
      display::putImage(*screen, x, y, *buffer);
  }

  const pictures::DecodeResult decoded = pictures::decodePictureFile(file, "MERAC.IMG");
  if (decoded.error.empty())
    KVZ_FUZZ_CHECK(decoded.image.indices.size() ==
                   static_cast<size_t>(decoded.image.width) * static_cast<size_t>(decoded.image.height));
  return 0;
}
