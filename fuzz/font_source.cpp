// The font tool's text source (data/font/c14.txt): a font it reads comes
// back unchanged through the source form and the file form.
#include <string_view>

#include "font.h"
#include "fuzz_target.h"

KVZ_FUZZ_TARGET {
  using namespace kvz::font;
  const LoadResult r = parseSource(std::string_view(reinterpret_cast<const char*>(data), size), "c14.txt");
  KVZ_FUZZ_CHECK(r.font.has_value() != !r.error.empty());
  if (!r.font) return 0;
  for (uint8_t a : r.font->advance) KVZ_FUZZ_CHECK(a <= maxAdvance);
  const int defaultAdvance = r.font->advance[0x01];
  const LoadResult again = parseSource(formatSource(*r.font, defaultAdvance), "c14.txt");
  KVZ_FUZZ_CHECK(again.font && *again.font == *r.font);
  const LoadResult file = decodeFile(encodeFile(*r.font), "C14.FNT");
  KVZ_FUZZ_CHECK(file.font && *file.font == *r.font);
  return 0;
}
