#include "ranking/ranking_screen.h"

#include "ui/buttons.h"
#include "formats/encoding.h"
#include "ui/events.h"
#include "ui/font.h"

namespace kvz::ranking {
namespace {

constexpr int listX = ui::nameFieldX;
constexpr int listY = 80;
// The rows' area, cleared before they are drawn: the twenty rows and the
// points' column, to the right and the bottom of the panel's face.
constexpr Rect listPanelFace = ui::rankingPanelBox.rect().inset(ui::panelFaceInset);
constexpr int listRight = listPanelFace.x2, listBottom = listPanelFace.y2;
constexpr int titleRise = 18;  // the title this far above the first row
constexpr int noDataY = 180;
// The name question in the offer panel, the name field's text, and the
// panel's inside, cleared when the question is answered.
constexpr int questionY = 403;
constexpr int nameX = 135, nameY = ui::rankingButtonsY + texts::buttonTextDrop;
constexpr int nameLetterLimit = 22;
constexpr int offerTop = 400, offerBottom = 445;
constexpr int nameWidthLimit = 175;
// What the name field counts for a letter, and for the right half of a wide one.
constexpr int letterWidth = 9, wideLetterExtra = 5;
constexpr int pointsX = 362;
// A name ends this far before the points, however long a hand-made list's is.
constexpr int nameGap = 4;
constexpr int panelColour = colour::lightGrey;
constexpr int warningColour = colour::red;
constexpr int rowHeight = 15;
// A failed save is told on the name field's line.
constexpr int saveWarningX = listX, saveWarningY = nameY;
constexpr char escapeKey = static_cast<char>(pckeys::escape);
// The name question: Д or Н (the same codes as the Latin d and n), Escape
// for ИЗЛАЗ. The exit alone: Enter, Space or Escape press it wherever the
// pointer is.
constexpr ui::ButtonKey questionKeys[] = {{'D', ui::button::yes},
                                          {'d', ui::button::yes},
                                          {'N', ui::button::no},
                                          {'n', ui::button::no},
                                          {escapeKey, ui::button::rankingExit}};
constexpr ui::ButtonKey exitKeys[] = {
    {ui::enterKey, ui::button::rankingExit}, {' ', ui::button::rankingExit}, {escapeKey, ui::button::rankingExit}};

void text(Device& d, const Kit& kit, std::string_view t, int x, int y) {
  ui::drawText(d.screen, kit, ui::textOpaque, t, x, y, colour::black, panelColour);
}

// The longest start of the row's text that ends before the points, a wide
// letter never cut from its right half.
std::string clippedRow(const Kit& kit, std::string row) {
  if (!kit.activeFont) return row;
  const int room = pointsX - nameGap - listX;
  while (!row.empty() && ui::textWidth(*kit.activeFont, row) > room) {
    row.pop_back();
    if (!row.empty() && encoding::isWideLetter(static_cast<uint8_t>(row.back()))) row.pop_back();
  }
  return row;
}

}  // namespace

void drawRankingRows(Device& d, Kit& kit, const Ranking& r) {
  ui::restorePointerBackground(d, kit);
  display::fillBox(d.screen, listX, listY, listRight, listBottom, panelColour);
  for (int i = 1; i <= r.rankingCount; ++i) {
    const int y = listY + rowHeight * (i - 1);
    const std::string& entry = r.rankingLines[i];
    const std::string name = entry.empty() ? std::string() : entry.substr(0, entry.size() - 1);
    const int points = entry.empty() ? 0 : static_cast<uint8_t>(entry.back());
    text(d, kit, clippedRow(kit, ui::twoCharacterForm(i) + ". " + name), listX, y);
    text(d, kit, ui::threeCharacterForm(points), pointsX, y);
  }
  ui::savePointerBackground(d, kit);
  ui::drawPointer(d, kit);
}

void showRankingScreen(Device& d, Kit& kit, Ranking& r, int& gameScore, RankingScreenState& state,
                       const std::string& dir) {
  if (!state.rankingFromMenu && gameScore == 0) return;
  const bool offer = rankingQualifies(r, gameScore);
  using namespace ui::button;
  ui::drawButton(d, kit, rankingPanel, ui::labelActive, panelColour);
  text(d, kit, texts::rankingTitle.bytes, texts::rankingTitle.x, listY - titleRise);
  drawRankingRows(d, kit, r);
  if (r.rankingCount == 0) text(d, kit, texts::noData.bytes, texts::noData.x, noDataY);
  bool saveFailed = false;
  if (offer) {
    ui::drawButton(d, kit, offerPanel, ui::labelActive, panelColour);
    ui::restorePointerBackground(d, kit);
    text(d, kit, texts::nameQuestion.bytes, texts::nameQuestion.x, questionY);
    ui::savePointerBackground(d, kit);
    ui::drawPointer(d, kit);
    for (int id : {yes, no, rankingExit}) ui::drawButton(d, kit, id, ui::labelActive, panelColour);
    const int choice = ui::waitForButton(d, kit, yes, rankingExit, questionKeys);
    ui::showButtonPressed(d, kit, choice);
    for (int other : {yes, no, rankingExit})
      if (other != choice) ui::drawButton(d, kit, other, ui::labelInactive, panelColour);
    if (choice == rankingExit) return;
    if (choice == yes) {
      kit.pointerFrozen = true;
      ui::restorePointerBackground(d, kit);
      state.nameFieldOpen = true;
      const std::string name =
          editPlayerName(d, kit, nameX, nameY, nameLetterLimit, colour::black, panelColour, state.nameTyped);
      state.nameFieldOpen = false;
      state.nameTyped.clear();
      addResult(r, name, gameScore);
      // Saved at once: a result must not depend on the program ending well.
      saveFailed = !saveRanking(r, dir, platform::lockWaitAtWaitPoints(d)).empty();
      drawRankingRows(d, kit, r);
      gameScore = 0;
    } else {
      ui::restorePointerBackground(d, kit);
      ui::savePointerBackground(d, kit);
    }
    display::fillBox(d.screen, listX, offerTop, listRight, offerBottom, panelColour);
    if (saveFailed) {
      const std::string_view warning =
          d.platform.keepsFilesInBrowser() ? texts::listNotSavedInBrowser.bytes : texts::listNotSaved;
      ui::drawText(d.screen, kit, ui::textOpaque, warning, saveWarningX, saveWarningY, warningColour, panelColour);
    }
    ui::savePointerBackground(d, kit);
    ui::drawButton(d, kit, rankingExit, ui::labelActive, panelColour);
    kit.pointerFrozen = false;
    ui::drawPointer(d, kit);
  } else {
    ui::drawButton(d, kit, rankingExit, ui::labelActive, panelColour);
  }
  ui::waitForButton(d, kit, rankingExit, rankingExit, exitKeys);
  ui::showButtonPressed(d, kit, rankingExit);
  gameScore = 0;
  state.rankingFromMenu = false;
}

std::string trimmedName(const std::string& typed) {
  const size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = typed.find_last_not_of(' ');
  return typed.substr(first, last - first + 1);
}

void keepNameBeingTyped(Ranking& r, int& gameScore, RankingScreenState& state) {
  if (!state.nameFieldOpen) return;
  state.nameFieldOpen = false;
  const std::string name = trimmedName(state.nameTyped);
  state.nameTyped.clear();
  if (name.empty()) return;  // Enter would not have taken it either
  addResult(r, name, gameScore);
  gameScore = 0;
}

namespace {

// The name being typed: its bytes, the width the field counts for them and
// the letter limit, raised for every wide letter it holds.
struct NameText {
  std::string& name;
  int widthUsed = 0;
  int letterLimit = 0;
  // The last letter came from a Latin layout's key and may join the next.
  bool lastLatin = false;

  bool full() const { return widthUsed > nameWidthLimit || static_cast<int>(name.size()) >= letterLimit; }

  // Takes a character when there is room; false when it is refused.
  bool append(uint8_t c) {
    if (full()) return false;
    name += static_cast<char>(c);
    widthUsed += letterWidth;
    if (encoding::isWideLetter(c)) {
      name += static_cast<char>(encoding::continuationOf(c));
      ++letterLimit;
      widthUsed += wideLetterExtra;
    }
    return true;
  }

  // Takes away the last letter, both bytes of a wide one.
  void removeLast() {
    if (name.empty()) return;
    name.pop_back();
    widthUsed -= letterWidth;
    if (!name.empty() && encoding::isWideLetter(static_cast<uint8_t>(name.back()))) {
      name.pop_back();
      widthUsed -= wideLetterExtra;
      --letterLimit;
    }
  }

  // A typed character; on a Latin layout lj, nj and dž become one letter,
  // which always fits where the first of the two did.
  bool type(uint8_t c, bool latin) {
    const bool joins = latin && lastLatin && !name.empty();
    if (joins) {
      const size_t lastAt = name.size() >= 2 && encoding::isWideLetter(static_cast<uint8_t>(name[name.size() - 2]))
                                ? name.size() - 2
                                : name.size() - 1;
      if (const auto joined = encoding::joinedLetter(static_cast<uint8_t>(name[lastAt]), c)) {
        removeLast();
        append(*joined);
        lastLatin = false;
        return true;
      }
    }
    const bool taken = append(c);
    lastLatin = taken && latin;
    return taken;
  }

  // Pasted text, through the same rules, as far as there is room; what the
  // encoding cannot hold is left out.
  void paste(std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
      const size_t at = pos;
      const auto cp = encoding::nextUtf8(utf8, pos);
      if (!cp) {
        pos = at + 1;
        lastLatin = false;
        continue;
      }
      const auto b = encoding::byteForTypedCharacter(*cp);
      if (!b || *b < pckeys::firstPrintable || *b > pckeys::lastPrintable) {
        lastLatin = false;
        continue;
      }
      type(*b, encoding::isLatinTyped(*cp));
    }
  }
};

}  // namespace

std::string editPlayerName(Device& d, Kit& kit, int x, int y, int letterLimit, int textColour, int background,
                           std::string& typed) {
  ui::drawButton(d, kit, ui::button::nameField, ui::labelActive, panelColour);
  typed.clear();
  NameText t{typed};
  t.letterLimit = letterLimit;
  auto redraw = [&] {
    std::string mark = "_  ";
    if (static_cast<int>(t.name.size()) == t.letterLimit) mark = "  ";
    if (t.widthUsed > nameWidthLimit) mark.clear();
    ui::drawText(d.screen, kit, ui::textOpaque, t.name + mark, x, y, textColour, background);
  };
  for (;;) {
    const ui::Event e = ui::readEntryKey(d, kit);
    if (e.kind == ui::Event::Kind::jok) continue;
    if (e.kind == ui::Event::Kind::enter) {
      std::string confirmed = trimmedName(t.name);
      if (!confirmed.empty()) return confirmed;
      continue;
    }
    if (e.kind == ui::Event::Kind::del) {
      t.removeLast();
      t.lastLatin = false;
      redraw();
      continue;
    }
    if (e.kind == ui::Event::Kind::paste) {
      t.paste(e.key);
      redraw();
      continue;
    }
    if (!t.type(static_cast<uint8_t>(e.key[0]), e.latinLetter)) {
      ui::drawText(d.screen, kit, ui::textOpaque, t.name + " ", x, y, textColour, background);
      continue;
    }
    redraw();
  }
}

}  // namespace kvz::ranking
