// The program's 7-bit Cyrillic text encoding: Latin letters and a few
// punctuation codes stand for Serbian Cyrillic letters; fourteen wide letters
// take two glyph cells, stored as the letter followed by code + 64.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvz::encoding {

inline constexpr std::string_view wideLetters = "D@QMWFC[`qmwf{";

bool isWideLetter(uint8_t code);
// The continuation byte drawn as the right half of a wide letter.
inline uint8_t continuationOf(uint8_t wideLetter) { return static_cast<uint8_t>(wideLetter + 64); }
bool isContinuationByte(uint8_t code);

// The byte that stands for one character: Serbian Cyrillic letters, digits,
// the blank and the ASCII punctuation that is not a letter code. None for
// anything the encoding cannot hold (Latin letters included).
std::optional<uint8_t> byteForCodePoint(char32_t cp);
// The byte a typed character gives: printable ASCII as itself (so a Latin
// layout types the letters the encoding puts on those codes), Serbian
// Cyrillic letters as their codes, and the Serbian Latin letters that have
// no ASCII key (č ć š ž đ and capitals) as the codes of ч ћ ш ж ђ.
std::optional<uint8_t> byteForTypedCharacter(char32_t cp);
// The character a byte stands for (continuation bytes and unused codes: none).
std::optional<char32_t> codePointForByte(uint8_t byte);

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
// Decodes one UTF-8 character at pos (advancing it); none on a bad sequence.
std::optional<char32_t> nextUtf8(std::string_view text, size_t& pos);

}  // namespace kvz::encoding
