// The font file C14.FNT as the game takes it (the first 3840 bytes, refused
// when shorter), installed and drawn with, and as the font and bank tools
// read it. Bytes after the font image serve as the text to draw.
#include <algorithm>
#include <memory>
#include <span>
#include <string_view>

#include "bank_check.h"
#include "font.h"
#include "fuzz_target.h"
#include "ui/font.h"

KVZ_FUZZ_TARGET {
  using namespace kvz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  font::decodeFile(std::span<const uint8_t>(data, size), "C14.FNT");
  bank::Diagnostics problems;
  bank::widthsFromFont("C14.FNT", bytes, problems);
  if (size < fontFileBytes) return 0;

  static auto kit = std::make_unique<Kit>();
  static auto screen = std::make_unique<Screen>();
  std::copy_n(data, fontFileBytes, kit->fontImage.begin());
  ui::installFont(*kit, kit->fontImage, 14);

  std::string every(256, '\0');
  for (int c = 0; c < 256; ++c) every[static_cast<size_t>(c)] = static_cast<char>(c);
  const std::string_view text = size > fontFileBytes ? bytes.substr(fontFileBytes) : std::string_view(every);
  // The screen's corners and beyond its right edge, where drawing is cut.
  const int places[][2] = {{0, 0}, {630, 466}, {-7, 0}, {639, 479}, {32760, 10}, {-32768, 200}};
  for (const auto& [x, y] : places) {
    ui::drawText(*screen, *kit, ui::textOpaque, text, x, y, 15, 1);
    ui::drawText(*screen, *kit, ui::textTransparent, every, x, y, 3, 0, 9);
  }
  const int width = ui::textWidth(kit->fontImage, text);
  KVZ_FUZZ_CHECK(width >= 0 && static_cast<size_t>(width) <= 255 * text.size());
  return 0;
}
