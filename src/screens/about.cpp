#include "screens/about.h"

#include <string>

#include "ui/buttons.h"
#include "ui/events.h"
#include "ui/paragraph.h"

namespace kvz::screens {
namespace {

// The text starts this far inside the panel's corner.
constexpr int textInset = 15;
constexpr int textLeft = ui::aboutPanelBox.x + textInset, textTop = ui::aboutPanelBox.y + textInset;
constexpr int lineChars = 69;
constexpr int blankLine = 14;  // one text line
// The one way on: Enter, Space or Escape press it wherever the pointer is.
constexpr ui::ButtonKey exitKeys[] = {{ui::enterKey, ui::button::aboutExit},
                                      {' ', ui::button::aboutExit},
                                      {static_cast<char>(pckeys::escape), ui::button::aboutExit}};

}  // namespace

void showAboutScreen(Device& d, Kit& kit) {
  ui::drawButton(d, kit, ui::button::aboutPanel, ui::labelActive, colour::lightGrey);
  ui::drawButton(d, kit, ui::button::aboutExit, ui::labelActive, colour::lightGrey);
  kit.textLineY = textTop;
  size_t item = 0;
  for (;;) {
    std::string paragraph;
    while (item < aboutText.size() && aboutText[item] != "*") paragraph += aboutText[item++];
    ++item;
    if (paragraph == "##" || item > aboutText.size() + 1) break;
    if (paragraph == "#")
      kit.textLineY += blankLine;
    else
      ui::printParagraph(d, kit, textLeft, paragraph, lineChars, colour::black, colour::lightGrey);
  }
  ui::waitForButton(d, kit, ui::button::aboutExit, ui::button::aboutExit, exitKeys);
  ui::showButtonPressed(d, kit, ui::button::aboutExit);
}

}  // namespace kvz::screens
