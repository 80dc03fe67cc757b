#include "ui/paragraph.h"

#include "ui/events.h"
#include "ui/font.h"
#include "formats/paragraph_lines.h"

namespace kvz::ui {

void printParagraph(Device& d, Kit& kit, int x, std::string_view text, int widthChars, int fg, int bg) {
  for (const std::string& line : splitParagraphLines(text, widthChars)) {
    hidePointer(d, kit);
    drawText(d.screen, kit, textOpaque, line, x, kit.textLineY, fg, bg);
    showPointer(d, kit);
    kit.textLineY += lineStep;
  }
}

}  // namespace kvz::ui
