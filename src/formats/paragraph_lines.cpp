#include "formats/paragraph_lines.h"

namespace kvz {

std::vector<std::string> splitParagraphLines(std::string_view text, int widthChars) {
  std::vector<std::string> lines;
  if (widthChars < 1) return lines;
  const size_t width = static_cast<size_t>(widthChars);
  size_t pos = 0;  // 0-based position of the next byte to print
  while (pos < text.size()) {
    std::string_view line = text.substr(pos, width);
    if (line.front() == ' ') {
      ++pos;
      continue;
    }
    const size_t after = pos + width;
    if (after < text.size() && text[after] != ' ') {
      const size_t lastBlank = line.rfind(' ');
      if (lastBlank != std::string_view::npos) line = line.substr(0, lastBlank);
    }
    lines.emplace_back(line);
    pos += line.size();
  }
  return lines;
}

}  // namespace kvz
