// The program's 7-bit Cyrillic text encoding: Latin letters and a few
// punctuation codes stand for Serbian Cyrillic letters; fourteen wide letters
// take two glyph cells, stored as the letter followed by code + 64.
//
// A fixed text is written in UTF-8 and turned into these bytes when the
// program is compiled: "Број тачних"_kvz. A character the encoding cannot
// hold stops the build.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvz::encoding {

inline constexpr std::string_view wideLetters = "D@QMWFC[`qmwf{";

struct Letter {
  char32_t cp;
  uint8_t byte;
};

// Capital and small Serbian Cyrillic letters and their codes.
// clang-format off
inline constexpr std::array<Letter, 60> letters{{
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
// clang-format on

// The Serbian Latin letters a Latin layout types that ASCII lacks, and the
// codes of their Cyrillic counterparts.
// clang-format off
inline constexpr std::array<Letter, 10> latinDiacritics{{
    {U'Č', '^'}, {U'Ć', ']'}, {U'Š', '['}, {U'Ž', '@'}, {U'Đ', '\\'},
    {U'č', '~'}, {U'ć', '}'}, {U'š', '{'}, {U'ž', '`'}, {U'đ', '|'},
}};
// clang-format on

// The printable ASCII codes that stand for letters rather than themselves.
constexpr bool isLetterCode(uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '@' || b == '[' || b == '\\' || b == ']' ||
         b == '^' || b == '`' || b == '{' || b == '|' || b == '}' || b == '~';
}

constexpr bool isWideLetter(uint8_t code) {
  return code != 0 && wideLetters.find(static_cast<char>(code)) != std::string_view::npos;
}
// The continuation byte drawn as the right half of a wide letter.
constexpr uint8_t continuationOf(uint8_t wideLetter) { return static_cast<uint8_t>(wideLetter + 64); }
constexpr bool isContinuationByte(uint8_t code) {
  for (char c : wideLetters)
    if (continuationOf(static_cast<uint8_t>(c)) == code) return true;
  return false;
}

// The byte that stands for one character: Serbian Cyrillic letters, digits,
// the blank and the ASCII punctuation that is not a letter code. None for
// anything the encoding cannot hold (Latin letters included).
constexpr std::optional<uint8_t> byteForCodePoint(char32_t cp) {
  for (const Letter& l : letters)
    if (l.cp == cp) return l.byte;
  if (cp >= 0x20 && cp <= 0x7E && !isLetterCode(static_cast<uint8_t>(cp))) return static_cast<uint8_t>(cp);
  return std::nullopt;
}
// The byte a typed character gives: printable ASCII as itself (so a Latin
// layout types the letters the encoding puts on those codes), Serbian
// Cyrillic letters as their codes, and the Serbian Latin letters that have
// no ASCII key (č ć š ž đ and capitals) as the codes of ч ћ ш ж ђ.
constexpr std::optional<uint8_t> byteForTypedCharacter(char32_t cp) {
  if (cp >= 0x20 && cp <= 0x7E) return static_cast<uint8_t>(cp);
  for (const Letter& l : latinDiacritics)
    if (l.cp == cp) return l.byte;
  return byteForCodePoint(cp);
}
// A character a Latin keyboard layout types: ASCII, and č ć š ž đ with their
// capitals.
constexpr bool isLatinTyped(char32_t cp) {
  if (cp < 0x80) return true;
  for (const Letter& l : latinDiacritics)
    if (l.cp == cp) return true;
  return false;
}
// The one letter that two letters typed one after the other on a Latin
// layout make, as Serbian Latin writes them: lj љ, nj њ, dž џ, with a
// capital first (Lj and LJ Љ, ...). None for any other pair. Codes in, code
// out.
constexpr std::optional<uint8_t> joinedLetter(uint8_t first, uint8_t second) {
  struct Pair {
    uint8_t first, second, joined;
  };
  constexpr Pair pairs[] = {{'l', 'j', 'q'}, {'L', 'j', 'Q'}, {'L', 'J', 'Q'}, {'n', 'j', 'w'}, {'N', 'j', 'W'},
                            {'N', 'J', 'W'}, {'d', '`', 'x'}, {'D', '`', 'X'}, {'D', '@', 'X'}};
  for (const Pair& p : pairs)
    if (p.first == first && p.second == second) return p.joined;
  return std::nullopt;
}
// The character a byte stands for (continuation bytes and unused codes: none).
constexpr std::optional<char32_t> codePointForByte(uint8_t byte) {
  for (const Letter& l : letters)
    if (l.byte == byte) return l.cp;
  if (byte >= 0x20 && byte <= 0x7E && !isLetterCode(byte)) return static_cast<char32_t>(byte);
  return std::nullopt;
}

// Decodes one UTF-8 character at pos (advancing it); none on a bad sequence.
constexpr std::optional<char32_t> nextUtf8(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t b0 = byte(pos);
  int extra = 0;
  char32_t cp = 0;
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
  constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  pos += extra + 1;
  return cp;
}

struct Utf8Result {
  bool ok = false;
  std::string bytes;     // the encoded text (program bytes or UTF-8)
  size_t badOffset = 0;  // byte offset in the input of the first bad character
  char32_t badChar = 0;  // that character (0 when the UTF-8 itself is broken)
};
// UTF-8 text to program bytes, a continuation byte after every wide letter.
Utf8Result fromUtf8(std::string_view utf8);
// Program bytes to UTF-8; a continuation byte is accepted only right after
// its wide letter.
Utf8Result toUtf8(std::string_view bytes);

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// ---- Fixed texts, encoded at compile time ----

template <size_t N>
struct Utf8Literal {
  char chars[N];
  consteval Utf8Literal(const char (&text)[N]) {
    for (size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

// Calls a function that is not constexpr: reached while compiling, it stops
// the build at the text that the encoding cannot hold.
inline void textNotInTheEncoding() {}

// The program's bytes for utf8 into out (when given); returns their count.
constexpr size_t encodeFixed(std::string_view utf8, char* out) {
  size_t n = 0, pos = 0;
  while (pos < utf8.size()) {
    const auto cp = nextUtf8(utf8, pos);
    const auto b = cp ? byteForCodePoint(*cp) : std::nullopt;
    if (!b) {
      textNotInTheEncoding();
      return n;
    }
    if (out) out[n] = static_cast<char>(*b);
    ++n;
    if (isWideLetter(*b)) {
      if (out) out[n] = static_cast<char>(continuationOf(*b));
      ++n;
    }
  }
  return n;
}

template <Utf8Literal utf8>
struct Encoded {
  static constexpr size_t size = encodeFixed(utf8.view(), nullptr);
  static constexpr std::array<char, size + 1> bytes = [] {
    std::array<char, size + 1> out{};
    encodeFixed(utf8.view(), out.data());
    return out;
  }();
};

}  // namespace kvz::encoding

namespace kvz {

// "Текст"_kvz: the text in the program's encoding, made while compiling.
template <encoding::Utf8Literal utf8>
constexpr std::string_view operator""_kvz() {
  return {encoding::Encoded<utf8>::bytes.data(), encoding::Encoded<utf8>::size};
}

}  // namespace kvz
