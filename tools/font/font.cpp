#include "font.h"

#include <algorithm>
#include <charconv>

#include "formats/encoding.h"
#include "texts/font_tool_texts.h"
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

namespace {

// What went wrong at a line of the source; none when a step went well.
struct SourceFault {
  int line = 0;
  std::string message;
};
using StepFault = std::optional<SourceFault>;

// The source as the steps read it: its lines, and what they have found.
struct SourceReading {
  std::vector<std::string_view> lines;
  Font font;
  std::optional<int> defaultAdvance;
  std::array<int, glyphCount> definedAt{};  // line of each code's header, 0 = not yet
};

std::vector<std::string_view> sourceLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // files edited on DOS or Windows
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

bool anyGlyphDefined(const SourceReading& s) {
  return std::any_of(s.definedAt.begin(), s.definedAt.end(), [](int line) { return line != 0; });
}

StepFault advanceOutOfRange(int line, int advance) {
  if (advance <= maxAdvance) return std::nullopt;
  return SourceFault{line, texts::advanceOutOfRange(advance, maxAdvance)};
}

StepFault readDefaultAdvance(SourceReading& s, const std::vector<std::string_view>& words, int line) {
  if (s.defaultAdvance) return SourceFault{line, std::string(texts::secondDefaultAdvance)};
  const std::optional<int> value = words.size() == 2 ? parseDecimal(words[1]) : std::nullopt;
  if (!value) return SourceFault{line, std::string(texts::expectedDefaultAdvance)};
  if (StepFault fault = advanceOutOfRange(line, *value)) return fault;
  if (anyGlyphDefined(s)) return SourceFault{line, std::string(texts::defaultAdvanceAfterGlyph)};
  s.defaultAdvance = *value;
  return std::nullopt;
}

struct GlyphHeader {
  int code = 0;
  int advance = 0;
};

// "glyph 0xHH advance N name": the code must be new and a letter's header
// must name the letter.
StepFault readGlyphHeader(const SourceReading& s, const std::vector<std::string_view>& words, int line,
                          GlyphHeader& header) {
  if (words[0] != "glyph") return SourceFault{line, std::string(texts::expectedGlyphHeader)};
  if (words.size() < 4 || words[2] != "advance") return SourceFault{line, std::string(texts::expectedGlyphWords)};
  const std::optional<int> code = parseCode(words[1]);
  if (!code) return SourceFault{line, texts::badCode(words[1])};
  const std::optional<int> advance = parseDecimal(words[3]);
  if (!advance) return SourceFault{line, texts::badAdvance(words[3])};
  if (StepFault fault = advanceOutOfRange(line, *advance)) return fault;
  if (s.definedAt[*code]) return SourceFault{line, texts::duplicateGlyph(hexCode(*code), s.definedAt[*code])};
  if (!s.defaultAdvance) return SourceFault{line, std::string(texts::defaultAdvanceAfterGlyph)};
  // Naming the letter guards against editing the wrong block.
  if (std::string letter = letterOf(static_cast<uint8_t>(*code)); !letter.empty()) {
    if (words.size() < 5 || words[4] != letter) return SourceFault{line, texts::letterUnnamed(hexCode(*code), letter)};
  }
  header = {*code, *advance};
  return std::nullopt;
}

// One row of '.' and '#', as its bits: bit 7 the leftmost pixel.
StepFault readGlyphRow(std::string_view row, int line, uint8_t& bits) {
  if (row.size() != cellWidth) return SourceFault{line, texts::rowLength(row.size(), cellWidth)};
  bits = 0;
  for (int x = 0; x < cellWidth; ++x) {
    if (row[x] == '#') {
      bits |= static_cast<uint8_t>(0x80 >> x);
    } else if (row[x] != '.') {
      return SourceFault{line, texts::badRowCharacter(row[x])};
    }
  }
  return std::nullopt;
}

// The 14 rows after the header on line index headerAt.
StepFault readGlyphRows(SourceReading& s, size_t headerAt, int code) {
  for (int r = 0; r < cellHeight; ++r) {
    const size_t rowAt = headerAt + 1 + r;
    if (rowAt >= s.lines.size() || s.lines[rowAt].starts_with("glyph"))
      return SourceFault{static_cast<int>(headerAt) + 1, texts::rowsMissing(hexCode(code), r, cellHeight)};
    if (StepFault fault = readGlyphRow(s.lines[rowAt], static_cast<int>(rowAt) + 1, s.font.rows[code][r])) return fault;
  }
  return std::nullopt;
}

StepFault readGlyph(SourceReading& s, const std::vector<std::string_view>& words, size_t at) {
  const int line = static_cast<int>(at) + 1;
  GlyphHeader header;
  if (StepFault fault = readGlyphHeader(s, words, line, header)) return fault;
  s.definedAt[header.code] = line;
  if (StepFault fault = readGlyphRows(s, at, header.code)) return fault;
  s.font.advance[header.code] = static_cast<uint8_t>(header.advance);
  return std::nullopt;
}

StepFault readSource(SourceReading& s) {
  for (size_t i = 0; i < s.lines.size(); ++i) {
    const std::string_view line = s.lines[i];
    const auto words = splitWords(line);
    if (words.empty() || line[0] == ';') continue;
    if (words[0] == "default-advance") {
      if (StepFault fault = readDefaultAdvance(s, words, static_cast<int>(i) + 1)) return fault;
      continue;
    }
    if (StepFault fault = readGlyph(s, words, i)) return fault;
    i += cellHeight;
  }
  if (!s.defaultAdvance)
    return SourceFault{std::max(1, static_cast<int>(s.lines.size())), std::string(texts::noDefaultAdvance)};
  return std::nullopt;
}

}  // namespace

LoadResult parseSource(std::string_view text, const std::string& fileName) {
  SourceReading s;
  s.lines = sourceLines(text);
  LoadResult result;
  if (const StepFault fault = readSource(s)) {
    result.error = fileName + ":" + std::to_string(fault->line) + ": " + fault->message;
    return result;
  }
  for (int c = 0; c < glyphCount; ++c)
    if (!s.definedAt[c]) s.font.advance[c] = static_cast<uint8_t>(*s.defaultAdvance);
  result.font = s.font;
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
    result.error = texts::fontFileSize(fileName, bytes.size(), fileSize);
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
