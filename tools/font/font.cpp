#include "font.h"

#include <algorithm>
#include <charconv>

#include "formats/encoding.h"
#include "words.h"

namespace kvz::font {
namespace {

std::string hexCode(int code) {
  static constexpr char digits[] = "0123456789ABCDEF";
  return std::string("0x") + digits[code >> 4] + digits[code & 15];
}

using toolio::splitWords;

// A plain decimal number (no sign, no blanks); none otherwise or when huge.
std::optional<int> parseDecimal(std::string_view word) {
  if (word.empty() || word.size() > 6) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || word[0] == '-' || word[0] == '+') return std::nullopt;
  return value;
}

std::optional<int> parseCode(std::string_view word) {
  if (word.size() != 4 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) return std::nullopt;
  unsigned value = 0;  // unsigned, so that "0x-1" is refused
  auto [end, ec] = std::from_chars(word.data() + 2, word.data() + 4, value, 16);
  if (ec != std::errc() || end != word.data() + 4) return std::nullopt;
  return static_cast<int>(value);
}

// The Cyrillic letter a code stands for, as UTF-8; empty for non-letters.
std::string letterOf(uint8_t code) {
  auto cp = encoding::codePointForByte(code);
  std::string out;
  if (cp && *cp >= 0x80) encoding::appendUtf8(out, *cp);
  return out;
}

}  // namespace

bool Font::hasInk(uint8_t code) const {
  for (uint8_t row : rows[code])
    if (row) return true;
  return false;
}

std::string describeCode(uint8_t code) {
  if (std::string letter = letterOf(code); !letter.empty()) return letter;
  if (code == ' ') return "blank";
  if (code == 'Y' || code == 'y' || code == 0x7F) return "";
  if (code > ' ' && code < 0x7F) return std::string(1, static_cast<char>(code));
  if (encoding::isContinuationByte(code)) return "right part of " + letterOf(static_cast<uint8_t>(code - 64));
  switch (code) {
    case pointerOutlineLeft: return "pointer outline, left cell";
    case pointerOutlineRight: return "pointer outline, right cell";
    case pointerFillLeft: return "pointer filling, left cell";
    case pointerFillRight: return "pointer filling, right cell";
    case horizontalRule: return "horizontal rule";
    default: return "";
  }
}

LoadResult parseSource(std::string_view text, const std::string& fileName) {
  LoadResult result;
  Font font;
  std::optional<int> defaultAdvance;
  std::array<int, glyphCount> definedAt{};  // line of each code's header, 0 = not yet
  auto fail = [&](int line, const std::string& message) {
    result.error = fileName + ":" + std::to_string(line) + ": " + message;
    return result;
  };

  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // files edited on DOS or Windows
    lines.push_back(line);
    pos = end + 1;
  }

  for (size_t i = 0; i < lines.size(); ++i) {
    const int lineNo = static_cast<int>(i) + 1;
    std::string_view line = lines[i];
    auto words = splitWords(line);
    if (words.empty() || line[0] == ';') continue;

    if (words[0] == "default-advance") {
      if (defaultAdvance) return fail(lineNo, "second default-advance line");
      std::optional<int> value = words.size() == 2 ? parseDecimal(words[1]) : std::nullopt;
      if (!value) return fail(lineNo, "expected \"default-advance N\"");
      if (*value > maxAdvance) return fail(lineNo, "advance " + std::to_string(*value) + " is outside 0..16");
      for (int c = 0; c < glyphCount; ++c)
        if (definedAt[c]) return fail(lineNo, "default-advance must come before the first glyph");
      defaultAdvance = *value;
      continue;
    }
    if (words[0] != "glyph") return fail(lineNo, "expected a glyph header \"glyph 0xHH advance N name\"");
    if (words.size() < 4 || words[2] != "advance") return fail(lineNo, "expected \"glyph 0xHH advance N name\"");
    std::optional<int> code = parseCode(words[1]);
    if (!code) return fail(lineNo, "bad code \"" + std::string(words[1]) + "\", expected 0x00..0xFF");
    std::optional<int> advance = parseDecimal(words[3]);
    if (!advance) return fail(lineNo, "bad advance \"" + std::string(words[3]) + "\"");
    if (*advance > maxAdvance) return fail(lineNo, "advance " + std::to_string(*advance) + " is outside 0..16");
    if (definedAt[*code])
      return fail(lineNo,
                  "duplicate glyph " + hexCode(*code) + " (first at line " + std::to_string(definedAt[*code]) + ")");
    if (!defaultAdvance) return fail(lineNo, "default-advance must come before the first glyph");
    // Naming the letter guards against editing the wrong block.
    if (std::string letter = letterOf(static_cast<uint8_t>(*code)); !letter.empty()) {
      if (words.size() < 5 || words[4] != letter)
        return fail(lineNo, "glyph " + hexCode(*code) + " is the letter " + letter + ", the header must name it");
    }
    definedAt[*code] = lineNo;

    auto& rows = font.rows[*code];
    for (int r = 0; r < cellHeight; ++r) {
      const size_t rowIndex = i + 1 + r;
      const int rowLineNo = static_cast<int>(rowIndex) + 1;
      if (rowIndex >= lines.size() || lines[rowIndex].starts_with("glyph"))
        return fail(lineNo, "glyph " + hexCode(*code) + " has " + std::to_string(r) + " of 14 rows");
      std::string_view row = lines[rowIndex];
      if (row.size() != cellWidth)
        return fail(rowLineNo, "row has " + std::to_string(row.size()) + " characters, expected 8");
      uint8_t bits = 0;
      for (int x = 0; x < cellWidth; ++x) {
        if (row[x] == '#') {
          bits |= static_cast<uint8_t>(0x80 >> x);
        } else if (row[x] != '.') {
          return fail(rowLineNo, std::string("bad character '") + row[x] + "' in row, expected '.' or '#'");
        }
      }
      rows[r] = bits;
    }
    font.advance[*code] = static_cast<uint8_t>(*advance);
    i += cellHeight;
  }
  if (!defaultAdvance) return fail(std::max(1, static_cast<int>(lines.size())), "no default-advance line");
  for (int c = 0; c < glyphCount; ++c)
    if (!definedAt[c]) font.advance[c] = static_cast<uint8_t>(*defaultAdvance);
  result.font = font;
  return result;
}

std::string formatSource(const Font& font, int defaultAdvance) {
  std::string out =
      "; KVIZOTEK screen font C14.FNT: 256 cells of 8x14 pixels.\n"
      "; Each glyph: \"glyph 0xHH advance N name\", then 14 rows of 8 characters,\n"
      "; '.' no ink, '#' ink. The pen moves N pixels after the glyph. Codes left\n"
      "; out have no ink and the default advance. Lines starting with ';' are comments.\n\n";
  out += "default-advance " + std::to_string(defaultAdvance) + "\n";
  auto writeGlyph = [&](uint8_t code) {
    if (!font.hasInk(code) && font.advance[code] == defaultAdvance) return;
    out += "\nglyph " + hexCode(code) + " advance " + std::to_string(font.advance[code]);
    if (std::string name = describeCode(code); !name.empty()) out += " " + name;
    out += "\n";
    for (int r = 0; r < cellHeight; ++r) {
      for (int x = 0; x < cellWidth; ++x) out += font.ink(code, x, r) ? '#' : '.';
      out += "\n";
    }
  };
  // A wide letter's right part follows its left part, so both halves are
  // edited together.
  for (int c = 0; c < glyphCount; ++c) {
    const uint8_t code = static_cast<uint8_t>(c);
    if (encoding::isContinuationByte(code)) continue;
    writeGlyph(code);
    if (encoding::isWideLetter(code)) writeGlyph(encoding::continuationOf(code));
  }
  return out;
}

std::vector<uint8_t> encodeFile(const Font& font) {
  std::vector<uint8_t> bytes(fileSize);
  for (int c = 0; c < glyphCount; ++c) {
    for (int r = 0; r < cellHeight; ++r) bytes[c * cellHeight + r] = font.rows[c][r];
    bytes[widthTableOffset + c] = font.advance[c];
  }
  return bytes;
}

LoadResult decodeFile(std::span<const uint8_t> bytes, const std::string& fileName) {
  LoadResult result;
  if (bytes.size() != fileSize) {
    result.error = fileName + ": " + std::to_string(bytes.size()) + " bytes, a font file has 3840";
    return result;
  }
  Font font;
  for (int c = 0; c < glyphCount; ++c) {
    for (int r = 0; r < cellHeight; ++r) font.rows[c][r] = bytes[c * cellHeight + r];
    font.advance[c] = bytes[widthTableOffset + c];
  }
  result.font = font;
  return result;
}

int textWidth(const Font& font, std::string_view text) {
  int width = 0;
  for (char ch : text) width += font.advance[static_cast<uint8_t>(ch)];
  return width;
}

}  // namespace kvz::font
