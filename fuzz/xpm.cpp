// The picture tool's XPM sources: an image it reads comes back unchanged
// through the XPM text it writes, and builds into a picture file or a clear
// refusal.
#include <string_view>

#include "fuzz_target.h"
#include "picture_build.h"
#include "xpm_image.h"

KVZ_FUZZ_TARGET {
  using namespace kvz::pictures;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const XpmResult r = parseXpm(text, "opanak.xpm");
  if (!r.error.empty()) {
    KVZ_FUZZ_CHECK(r.error.starts_with("opanak.xpm:"));
    return 0;
  }
  KVZ_FUZZ_CHECK(r.image.indices.size() == static_cast<size_t>(r.image.width) * static_cast<size_t>(r.image.height));
  for (uint8_t c : r.image.indices) KVZ_FUZZ_CHECK(c < 16);
  const XpmResult again = parseXpm(formatXpm(r.image, "opanak"), "opanak.xpm");
  KVZ_FUZZ_CHECK(again.error.empty() && again.image == r.image);
  const BuildResult built = buildPictureFile(text, "opanak.xpm", 90, 45);
  KVZ_FUZZ_CHECK(built.error.empty() != built.file.empty());
  if (built.error.empty()) {
    const DecodeResult back = decodePictureFile(built.file, "OPANAK.IMG");
    KVZ_FUZZ_CHECK(back.error.empty() && back.image == r.image);
  }
  return 0;
}
