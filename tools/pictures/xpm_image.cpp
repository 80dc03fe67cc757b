#include "xpm_image.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

#include "formats/palette.h"
#include "words.h"
#include "formats/joined.h"
#include "texts/xpm_texts.h"

namespace kvz::pictures {
namespace {

struct QuotedString {
  std::string text;
  int line = 0;
};

struct Failure {
  int line = 0;
  std::string message;
};

// The C declaration around the strings: "/* XPM */", anything up to '{', then
// strings separated by commas up to '}'. Comments may appear between strings.
struct Scanner {
  std::string_view text;
  size_t pos = 0;
  int line = 1;

  bool atEnd() const { return pos >= text.size(); }
  char peek() const { return text[pos]; }
  void advance() {
    if (text[pos] == '\n') ++line;
    ++pos;
  }

  // Skips white space and comments; a failure when a comment never ends.
  std::optional<Failure> skipSpace() {
    while (!atEnd()) {
      if (peek() == '/' && pos + 1 < text.size() && text[pos + 1] == '*') {
        const int startLine = line;
        advance();
        advance();
        while (!atEnd() && !(peek() == '*' && pos + 1 < text.size() && text[pos + 1] == '/')) advance();
        if (atEnd()) return Failure{startLine, std::string(texts::xpmCommentOpen)};
        advance();
        advance();
      } else if (peek() == '/' && pos + 1 < text.size() && text[pos + 1] == '/') {
        while (!atEnd() && peek() != '\n') advance();
      } else if (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n') {
        advance();
      } else {
        break;
      }
    }
    return std::nullopt;
  }

  std::optional<Failure> readString(QuotedString& out) {
    out.line = line;
    out.text.clear();
    advance();  // opening quote
    while (true) {
      if (atEnd() || peek() == '\n') return Failure{out.line, std::string(texts::xpmStringOpen)};
      char c = peek();
      advance();
      if (c == '"') return std::nullopt;
      if (c == '\\') {
        if (atEnd() || peek() == '\n') return Failure{out.line, std::string(texts::xpmStringOpen)};
        c = peek();
        advance();
      }
      out.text.push_back(c);
    }
  }
};

using Fault = std::optional<Failure>;

// "/* XPM */" first, then anything but a string up to the '{'.
Fault readUpToOpeningBrace(Scanner& s) {
  while (!s.atEnd() && (s.peek() == ' ' || s.peek() == '\t' || s.peek() == '\r' || s.peek() == '\n')) s.advance();
  if (s.text.substr(s.pos, 9) != "/* XPM */") return Failure{s.line, std::string(texts::xpmNoMark)};
  while (!s.atEnd() && s.peek() != '{') {
    if (s.peek() == '"') return Failure{s.line, std::string(texts::xpmStringBeforeBrace)};
    s.advance();
  }
  if (s.atEnd()) return Failure{s.line, std::string(texts::xpmNoBrace)};
  s.advance();
  return std::nullopt;
}

// After a string: a ',' and the next, or the closing '}' (left unread).
Fault readStringSeparator(Scanner& s) {
  if (Fault f = s.skipSpace()) return f;
  if (s.atEnd()) return Failure{s.line, std::string(texts::xpmStringsOpen)};
  if (s.peek() == ',') {
    s.advance();
  } else if (s.peek() != '}') {
    return Failure{s.line, texts::xpmAfterString(s.peek())};
  }
  return std::nullopt;
}

// The strings up to the closing '}', which is left unread.
Fault readStringList(Scanner& s, std::vector<QuotedString>& strings) {
  for (;;) {
    if (Fault f = s.skipSpace()) return f;
    if (s.atEnd()) return Failure{s.line, std::string(texts::xpmStringsOpen)};
    if (s.peek() == '}') return std::nullopt;
    if (s.peek() != '"') return Failure{s.line, texts::xpmNotAString(s.peek())};
    QuotedString str;
    if (Fault f = s.readString(str)) return f;
    strings.push_back(std::move(str));
    if (Fault f = readStringSeparator(s)) return f;
  }
}

// The closing '}', an optional ';' and nothing after them.
Fault readClosing(Scanner& s) {
  s.advance();
  if (Fault f = s.skipSpace()) return f;
  if (!s.atEnd() && s.peek() == ';') s.advance();
  if (Fault f = s.skipSpace()) return f;
  if (!s.atEnd()) return Failure{s.line, std::string(texts::xpmTextAfterEnd)};
  return std::nullopt;
}

Fault readStrings(std::string_view text, std::vector<QuotedString>& strings, int& closingLine) {
  Scanner s{text};
  if (Fault f = readUpToOpeningBrace(s)) return f;
  if (Fault f = readStringList(s, strings)) return f;
  closingLine = s.line;
  return readClosing(s);
}

using toolio::splitWords;

std::optional<int> parseCount(std::string_view word) {
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<int> hexValue(std::string_view digits) {
  unsigned value = 0;  // unsigned, so a '-' is refused
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<int>(value);
}

// #RRGGBB, or #RRRRGGGGBBBB whose high bytes are the 8-bit values.
std::optional<std::array<int, 3>> parseHexColour(std::string_view value) {
  if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 13)) return std::nullopt;
  const size_t digits = (value.size() - 1) / 3;
  std::array<int, 3> rgb{};
  for (size_t k = 0; k < 3; ++k) {
    auto v = hexValue(value.substr(1 + digits * k, digits));
    if (!v) return std::nullopt;
    rgb[k] = digits == 4 ? *v >> 8 : *v;
  }
  return rgb;
}

// The palette index of an XPM colour value, or a message saying why it is refused.
std::optional<int> paletteIndexOf(std::string_view value, std::string& why) {
  std::string lower(value);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "none") {
    why = texts::xpmTransparent;
    return std::nullopt;
  }
  auto rgb = parseHexColour(value);
  if (!rgb) {
    why = texts::xpmColourForm(value);
    return std::nullopt;
  }
  for (int i = 0; i < colourCount; ++i) {
    const Rgb6& p = startPalette[i];
    if ((*rgb)[0] == expand6to8(p.r) && (*rgb)[1] == expand6to8(p.g) && (*rgb)[2] == expand6to8(p.b)) return i;
  }
  why = texts::xpmColourOutsidePalette(value, colourCount);
  return std::nullopt;
}

bool isColourKey(std::string_view word) {
  return word == "c" || word == "m" || word == "s" || word == "g" || word == "g4";
}

}  // namespace

namespace {

// The values string's "width height colours chars-per-pixel".
struct XpmValues {
  int width = 0, height = 0, colours = 0, charsPerPixel = 0;
};

constexpr int largestSide = 4096, mostCharsPerPixel = 8;

Fault readValues(const QuotedString& values, XpmValues& out) {
  const auto words = splitWords(values.text);
  if (words.size() != 4 && words.size() != 6) return Failure{values.line, std::string(texts::xpmValuesForm)};
  std::array<int, 4> v{};
  for (size_t k = 0; k < v.size(); ++k) {
    const std::optional<int> n = parseCount(words[k]);
    if (!n) return Failure{values.line, texts::xpmValueNotANumber(words[k])};
    v[k] = *n;
  }
  out = {v[0], v[1], v[2], v[3]};
  if (out.width < 1 || out.height < 1) return Failure{values.line, std::string(texts::xpmSideBelowOne)};
  if (out.width > largestSide || out.height > largestSide)
    return Failure{values.line, texts::xpmSideOverLargest(largestSide)};
  if (out.colours < 1) return Failure{values.line, std::string(texts::xpmNoColour)};
  if (out.charsPerPixel < 1 || out.charsPerPixel > mostCharsPerPixel)
    return Failure{values.line, texts::xpmCharsPerPixelRange(mostCharsPerPixel)};
  return std::nullopt;
}

// The 'c' value of a colour string's keys and values after the pixel key; a
// value may be several words ("light grey"), running up to the next key.
Fault readColourValue(const QuotedString& entry, std::string_view rest, std::optional<std::string>& colourValue) {
  const auto parts = splitWords(rest);
  for (size_t w = 0; w < parts.size();) {
    if (!isColourKey(parts[w])) return Failure{entry.line, texts::xpmNotAColourKey(parts[w])};
    const std::string_view which = parts[w++];
    std::string value;
    while (w < parts.size() && !isColourKey(parts[w])) {
      if (!value.empty()) value += ' ';
      value += parts[w++];
    }
    if (value.empty()) return Failure{entry.line, texts::xpmKeyWithoutValue(which)};
    if (which == "c") colourValue = value;
  }
  if (!colourValue) return Failure{entry.line, std::string(texts::xpmNoColourValue)};
  return std::nullopt;
}

Fault readColour(const QuotedString& entry, int charsPerPixel, std::map<std::string, uint8_t>& colourOfKey) {
  if (entry.text.size() < static_cast<size_t>(charsPerPixel))
    return Failure{entry.line, texts::xpmColourShorterThanKey(charsPerPixel)};
  const std::string key = entry.text.substr(0, charsPerPixel);
  std::optional<std::string> colourValue;
  if (Fault f = readColourValue(entry, std::string_view(entry.text).substr(charsPerPixel), colourValue)) return f;
  std::string why;
  const std::optional<int> index = paletteIndexOf(*colourValue, why);
  if (!index) return Failure{entry.line, why};
  if (!colourOfKey.emplace(key, static_cast<uint8_t>(*index)).second)
    return Failure{entry.line, texts::xpmKeyTwice(key)};
  return std::nullopt;
}

Fault readRow(const QuotedString& row, int y, const XpmValues& v, const std::map<std::string, uint8_t>& colourOfKey,
              IndexedImage& image) {
  const size_t rowLength = static_cast<size_t>(v.width) * v.charsPerPixel;
  if (row.text.size() != rowLength) return Failure{row.line, texts::xpmRowLength(y + 1, row.text.size(), rowLength)};
  for (int x = 0; x < v.width; ++x) {
    const std::string key = row.text.substr(static_cast<size_t>(x) * v.charsPerPixel, v.charsPerPixel);
    const auto found = colourOfKey.find(key);
    if (found == colourOfKey.end()) return Failure{row.line, texts::xpmUndefinedKey(x + 1, y + 1, key)};
    image.indices[static_cast<size_t>(y) * v.width + x] = found->second;
  }
  return std::nullopt;
}

// The colours and the rows after the values string.
Fault readImage(const std::vector<QuotedString>& strings, int closingLine, const XpmValues& v, IndexedImage& image) {
  const size_t colourEnd = 1 + static_cast<size_t>(v.colours);
  const size_t expected = colourEnd + static_cast<size_t>(v.height);
  if (strings.size() < colourEnd) return Failure{closingLine, texts::xpmTooFewColours(v.colours, strings.size() - 1)};
  std::map<std::string, uint8_t> colourOfKey;
  for (size_t i = 1; i < colourEnd; ++i)
    if (Fault f = readColour(strings[i], v.charsPerPixel, colourOfKey)) return f;
  if (strings.size() < expected)
    return Failure{closingLine, texts::xpmTooFewRows(v.height, strings.size() - colourEnd)};
  if (strings.size() > expected) return Failure{strings[expected].line, texts::xpmMoreRows(v.height)};
  image.width = v.width;
  image.height = v.height;
  image.indices.resize(static_cast<size_t>(v.width) * v.height);
  for (int y = 0; y < v.height; ++y)
    if (Fault f = readRow(strings[colourEnd + y], y, v, colourOfKey, image)) return f;
  return std::nullopt;
}

Fault readXpm(std::string_view text, XpmResult& result) {
  std::vector<QuotedString> strings;
  int closingLine = 0;
  if (Fault f = readStrings(text, strings, closingLine)) return f;
  if (strings.empty()) return Failure{closingLine, std::string(texts::xpmNoValues)};
  XpmValues values;
  if (Fault f = readValues(strings[0], values)) return f;
  if (Fault f = readImage(strings, closingLine, values, result.image)) return f;
  result.valuesLine = strings[0].line;
  return std::nullopt;
}

}  // namespace

XpmResult parseXpm(std::string_view text, const std::string& fileName) {
  XpmResult result;
  if (const Fault f = readXpm(text, result)) {
    result = XpmResult{};
    result.error = fileName + ":" + std::to_string(f->line) + ": " + f->message;
  }
  return result;
}

std::string formatXpm(const IndexedImage& image, std::string_view name) {
  // Keys chosen to hint at the colour when the source is read as text.
  static constexpr char keys[17] = "kbgLrmB.dcGsRoyW";
  std::array<bool, 16> used{};
  for (uint8_t c : image.indices) used[c & 15] = true;
  int count = 0;
  for (bool u : used) count += u;

  std::string out = joined({"/* XPM */\nstatic char * ", name, "[] = {\n"});
  out += joined(
      {"\"", std::to_string(image.width), " ", std::to_string(image.height), " ", std::to_string(count), " 1\",\n"});
  for (int i = 0; i < colourCount; ++i) {
    if (!used[i]) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", expand6to8(startPalette[i].r), expand6to8(startPalette[i].g),
                  expand6to8(startPalette[i].b));
    out += std::string("\"") + keys[i] + " c " + hex + "\",\n";
  }
  for (int y = 0; y < image.height; ++y) {
    out += '"';
    for (int x = 0; x < image.width; ++x) out += keys[image.indices[static_cast<size_t>(y) * image.width + x] & 15];
    out += y + 1 < image.height ? "\",\n" : "\"\n";
  }
  out += "};\n";
  return out;
}

}  // namespace kvz::pictures
