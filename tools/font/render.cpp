#include "render.h"

#include <algorithm>
#include <string>

#include "fixed_texts.h"
#include "formats/bank_file.h"
#include "formats/encoding.h"
#include "formats/palette.h"
#include "formats/paragraph_lines.h"

namespace kvz::font {
namespace {

std::string programBytes(std::string_view utf8) {
  encoding::Utf8Result r = encoding::fromUtf8(utf8);
  return r.ok ? r.bytes : std::string("?");
}

// One line of screen (640 px) at the given scale, with a mark at x = limit.
int drawPlaced(Canvas& canvas, const Font& font, int top, int scale, std::string_view text, int x, int limit) {
  const int lineHeight = 15 * scale;
  canvas.fillRect(0, top, 640 * scale, lineHeight, colour::white);
  if (limit < 640) canvas.fillRect(limit * scale, top, scale, lineHeight, colour::lightRed);
  drawText(canvas, font, text, x * scale, top, colour::black, transparent, scale);
  return top + lineHeight + scale;
}

void drawGlyphGrid(Canvas& canvas, const Font& font, int left, int top, int scale) {
  const int labelWidth = 24;
  const int pitchX = cellWidth * scale + 1;
  const int pitchY = cellHeight * scale + 1;
  for (int col = 0; col < 16; ++col)
    drawText(canvas, font, std::to_string(col), left + labelWidth + col * pitchX + 2, top, colour::black, transparent);
  const int gridTop = top + 16;
  canvas.fillRect(left + labelWidth - 1, gridTop - 1, 16 * pitchX + 1, 16 * pitchY + 1, colour::darkGrey);
  for (int row = 0; row < 16; ++row) {
    drawText(canvas, font, std::to_string(row * 16), left, gridTop + row * pitchY + 4, colour::black, transparent);
    for (int col = 0; col < 16; ++col) {
      const uint8_t code = static_cast<uint8_t>(row * 16 + col);
      const int cx = left + labelWidth + col * pitchX;
      const int cy = gridTop + row * pitchY;
      for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < cellWidth; ++x) {
          uint8_t shade = x < font.advance[code] ? colour::lightCyan : colour::white;
          if (font.ink(code, x, y)) shade = colour::black;
          canvas.fillRect(cx + x * scale, cy + y * scale, scale, scale, shade);
        }
      // Advances beyond the cell show as a red bar under it.
      if (font.advance[code] > cellWidth)
        canvas.fillRect(cx, cy + cellHeight * scale - 2, (font.advance[code] - cellWidth) * scale, 2, colour::lightRed);
    }
  }
}

}  // namespace

void Canvas::fillRect(int x, int y, int w, int h, uint8_t colour) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) set(xx, yy, colour);
}

int drawText(Canvas& canvas, const Font& font, std::string_view text, int x, int y, uint8_t ink, int background,
             int scale) {
  int pen = x;
  for (char ch : text) {
    const uint8_t code = static_cast<uint8_t>(ch);
    for (int r = 0; r < cellHeight; ++r)
      for (int c = 0; c < cellWidth; ++c) {
        const bool on = font.ink(code, c, r);
        if (!on && background == transparent) continue;
        const uint8_t colour = on ? ink : static_cast<uint8_t>(background);
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) canvas.set(pen + c * scale + sx, y + r * scale + sy, colour);
      }
    pen += font.advance[code] * scale;
  }
  return pen;
}

namespace {

constexpr int gridScale = 4;
constexpr int gridLeft = 8, gridTop = 8;

// The pointer on three backgrounds, at natural size and enlarged.
int drawPointerSamples(Canvas& canvas, const Font& font, int side, int y) {
  for (int scale : {1, 4}) {
    for (uint8_t bg : {colour::white, colour::lightGrey, colour::blue}) {
      const int w = 16 * scale, h = 16 * scale;
      const int bx = side + (bg == colour::white ? 0 : bg == colour::lightGrey ? 1 : 2) * (w + 8);
      canvas.fillRect(bx, y, w, h, bg);
      const int px = bx + 2 * scale;
      drawText(canvas, font, std::string{char(pointerOutlineLeft), char(pointerOutlineRight)}, px, y + scale,
               colour::black, transparent, scale);
      drawText(canvas, font, std::string{char(pointerFillLeft), char(pointerFillRight)}, px, y + scale, colour::white,
               transparent, scale);
    }
    y += 16 * scale + 12;
  }
  return y;
}

int drawRuleSamples(Canvas& canvas, const Font& font, int side, int y) {
  for (int scale : {1, 2}) {
    canvas.fillRect(side, y, 300 * scale, 15 * scale, colour::white);
    drawText(canvas, font, std::string(20, char(horizontalRule)), side, y, colour::black, colour::white, scale);
    y += 15 * scale + 8;
  }
  return y;
}

// Each wide letter whole, then its left code alone (in red): capitals on
// one line, small letters on the next.
int drawWideLetterSamples(Canvas& canvas, const Font& font, int side, int y) {
  for (int scale : {1, 2}) {
    for (std::string_view letters : {encoding::wideLetters.substr(0, 8), encoding::wideLetters.substr(8)}) {
      canvas.fillRect(side, y, 340 * scale, 15 * scale, colour::white);
      int pen = side + 2 * scale;
      for (char letter : letters) {
        const std::string whole{letter, char(encoding::continuationOf(static_cast<uint8_t>(letter)))};
        pen = drawText(canvas, font, whole, pen, y, colour::black, colour::white, scale) + 2 * scale;
        pen =
            drawText(canvas, font, std::string(1, letter), pen, y, colour::lightRed, colour::white, scale) + 6 * scale;
      }
      y += 15 * scale;
    }
    y += 8;
  }
  return y;
}

// The button labels in their boxes (at natural size only, which keeps the
// sheet within 4096 rows).
int drawButtonLabels(Canvas& canvas, const Font& font, int y) {
  constexpr int boxX = 20;
  for (const ButtonLabel& label : buttonLabels) {
    canvas.fillRect(0, y, 640, 15, colour::white);
    canvas.fillRect(boxX, y, label.boxWidth, 15, colour::lightGrey);
    canvas.fillRect(boxX + label.boxWidth - 1, y, 1, 15, colour::black);
    drawText(canvas, font, label.bytes, boxX + buttonTextInset, y, colour::black, transparent);
    y += 16;
  }
  return y;
}

// Fixed texts at their screen positions, then samples, at 1x and 2x.
int drawFixedTexts(Canvas& canvas, const Font& font, int y) {
  for (int scale : {1, 2}) {
    if (scale == 1) y = drawButtonLabels(canvas, font, y);
    for (const MeasuredText& text : placedTexts())
      y = drawPlaced(canvas, font, y, scale, text.bytes, text.x, text.maxEnd);
    for (std::string_view line : sampleLines) y = drawPlaced(canvas, font, y, scale, programBytes(line), 10, 640);
    y += 8;
  }
  return y;
}

// The paragraph printer's lines of 61 and 60 bytes, with their width limits.
int drawParagraphLines(Canvas& canvas, const Font& font, int y) {
  for (auto [chars, limit] : {std::pair{bankfile::questionLineChars, bankfile::questionLinePixels},
                              std::pair{bankfile::answerLineChars, bankfile::answerLinePixels}}) {
    for (const std::string& line : splitParagraphLines(programBytes(typicalParagraph), chars))
      y = drawPlaced(canvas, font, y, 1, line, 10, 10 + limit);
    y += 8;
  }
  return y;
}

// Light text on the game's blue, as in the messages.
int drawLightOnBlue(Canvas& canvas, const Font& font, int y) {
  for (int scale : {1, 2}) {
    canvas.fillRect(0, y, 640 * scale, 4 * 15 * scale, colour::blue);
    for (int i = 0; i < 4; ++i)
      drawText(canvas, font, programBytes(sampleLines[3 + i]), 10 * scale, y + i * 15 * scale, colour::white,
               colour::blue, scale);
    y += 4 * 15 * scale + 8;
  }
  return y;
}

}  // namespace

Canvas renderPreview(const Font& font) {
  Canvas canvas(1300, 6000, colour::lightGrey);
  drawGlyphGrid(canvas, font, gridLeft, gridTop, gridScale);
  // Beside the grid: the pointer, the rule and the wide letters' halves.
  const int side = gridLeft + 24 + 16 * (cellWidth * gridScale + 1) + 24;
  int y = 24;
  y = drawPointerSamples(canvas, font, side, y);
  y = drawRuleSamples(canvas, font, side, y);
  y = drawWideLetterSamples(canvas, font, side, y);
  // Below the grid.
  y = std::max(y, gridTop + 16 + 16 * (cellHeight * gridScale + 1)) + 16;
  y = drawFixedTexts(canvas, font, y);
  y = drawParagraphLines(canvas, font, y);
  y = drawLightOnBlue(canvas, font, y);
  canvas.height = std::min(canvas.height, y + 8);
  canvas.pixels.resize(static_cast<size_t>(canvas.width) * canvas.height);
  return canvas;
}

}  // namespace kvz::font
