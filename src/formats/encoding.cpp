#include "formats/encoding.h"

namespace kvz::encoding {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

Utf8Result fromUtf8(std::string_view utf8) {
  Utf8Result r;
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t start = pos;
    auto cp = nextUtf8(utf8, pos);
    if (!cp) {
      r.badOffset = start;
      return r;
    }
    auto b = byteForCodePoint(*cp);
    if (!b) {
      r.badOffset = start;
      r.badChar = *cp;
      return r;
    }
    r.bytes += static_cast<char>(*b);
    if (isWideLetter(*b)) r.bytes += static_cast<char>(continuationOf(*b));
  }
  r.ok = true;
  return r;
}

Utf8Result toUtf8(std::string_view bytes) {
  Utf8Result r;
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    auto cp = codePointForByte(b);
    if (!cp) {
      r.badOffset = i;
      r.badChar = b;
      return r;
    }
    appendUtf8(r.bytes, *cp);
    if (isWideLetter(b)) {
      if (i + 1 >= bytes.size() || static_cast<uint8_t>(bytes[i + 1]) != continuationOf(b)) {
        r.badOffset = i;
        r.badChar = b;
        return r;
      }
      ++i;
    }
  }
  r.ok = true;
  return r;
}

}  // namespace kvz::encoding

namespace kvz::encoding {

// The compile-time encoder agrees with fromUtf8: a plain letter, a wide one
// with its continuation byte, punctuation as itself.
static_assert("Дан, ше!"_kvz == std::string_view("D\204an, {\273e!"));

}  // namespace kvz::encoding
