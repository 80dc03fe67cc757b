#include "ui/encoding.h"

#include <array>

namespace kvz::encoding {
namespace {

struct Letter {
  char32_t cp;
  uint8_t byte;
};

// Capital and small Serbian Cyrillic letters and their codes.
constexpr std::array<Letter, 60> letters{{
    {U'А', 'A'}, {U'Б', 'B'}, {U'В', 'V'}, {U'Г', 'G'}, {U'Д', 'D'}, {U'Ђ', '\\'},
    {U'Е', 'E'}, {U'Ж', '@'}, {U'З', 'Z'}, {U'И', 'I'}, {U'Ј', 'J'}, {U'К', 'K'},
    {U'Л', 'L'}, {U'Љ', 'Q'}, {U'М', 'M'}, {U'Н', 'N'}, {U'Њ', 'W'}, {U'О', 'O'},
    {U'П', 'P'}, {U'Р', 'R'}, {U'С', 'S'}, {U'Т', 'T'}, {U'Ћ', ']'}, {U'У', 'U'},
    {U'Ф', 'F'}, {U'Х', 'H'}, {U'Ц', 'C'}, {U'Ч', '^'}, {U'Џ', 'X'}, {U'Ш', '['},
    {U'а', 'a'}, {U'б', 'b'}, {U'в', 'v'}, {U'г', 'g'}, {U'д', 'd'}, {U'ђ', '|'},
    {U'е', 'e'}, {U'ж', '`'}, {U'з', 'z'}, {U'и', 'i'}, {U'ј', 'j'}, {U'к', 'k'},
    {U'л', 'l'}, {U'љ', 'q'}, {U'м', 'm'}, {U'н', 'n'}, {U'њ', 'w'}, {U'о', 'o'},
    {U'п', 'p'}, {U'р', 'r'}, {U'с', 's'}, {U'т', 't'}, {U'ћ', '}'}, {U'у', 'u'},
    {U'ф', 'f'}, {U'х', 'h'}, {U'ц', 'c'}, {U'ч', '~'}, {U'џ', 'x'}, {U'ш', '{'},
}};

// The Serbian Latin letters a Latin layout types that ASCII lacks, and the
// codes of their Cyrillic counterparts.
constexpr std::array<Letter, 10> latinDiacritics{{
    {U'Č', '^'}, {U'Ć', ']'}, {U'Š', '['}, {U'Ž', '@'}, {U'Đ', '\\'},
    {U'č', '~'}, {U'ć', '}'}, {U'š', '{'}, {U'ž', '`'}, {U'đ', '|'},
}};

bool isLetterCode(uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '@' || b == '[' ||
         b == '\\' || b == ']' || b == '^' || b == '`' || b == '{' || b == '|' ||
         b == '}' || b == '~';
}

}  // namespace

bool isWideLetter(uint8_t code) { return code != 0 && wideLetters.find(static_cast<char>(code)) != std::string_view::npos; }

bool isContinuationByte(uint8_t code) {
  for (char c : wideLetters)
    if (continuationOf(static_cast<uint8_t>(c)) == code) return true;
  return false;
}

std::optional<uint8_t> byteForCodePoint(char32_t cp) {
  for (const Letter& l : letters)
    if (l.cp == cp) return l.byte;
  if (cp >= 0x20 && cp <= 0x7E && !isLetterCode(static_cast<uint8_t>(cp))) return static_cast<uint8_t>(cp);
  return std::nullopt;
}

std::optional<uint8_t> byteForTypedCharacter(char32_t cp) {
  if (cp >= 0x20 && cp <= 0x7E) return static_cast<uint8_t>(cp);
  for (const Letter& l : latinDiacritics)
    if (l.cp == cp) return l.byte;
  return byteForCodePoint(cp);
}

std::optional<char32_t> codePointForByte(uint8_t byte) {
  for (const Letter& l : letters)
    if (l.byte == byte) return l.cp;
  if (byte >= 0x20 && byte <= 0x7E && !isLetterCode(byte)) return static_cast<char32_t>(byte);
  return std::nullopt;
}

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

std::optional<char32_t> nextUtf8(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t b0 = byte(pos);
  int extra;
  char32_t cp;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  for (int i = 1; i <= extra; ++i) {
    if (pos + i >= text.size() || (byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  pos += extra + 1;
  return cp;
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
