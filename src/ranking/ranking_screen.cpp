#include "ranking/ranking_screen.h"

#include "ui/buttons.h"
#include "formats/encoding.h"
#include "ui/events.h"
#include "ui/font.h"

namespace kvz::ranking {
namespace {

constexpr int listX = 130;
constexpr int listY = 80;
constexpr int nameWidthLimit = 175;
// What the name field counts for a letter, and for the right half of a wide one.
constexpr int letterWidth = 9, wideLetterExtra = 5;
constexpr int pointsX = 362;
// A name ends this far before the points, however long a hand-made list's is.
constexpr int nameGap = 4;
constexpr int panelColour = colour::lightGrey;
constexpr int warningColour = colour::red;
constexpr int rowHeight = 15;
constexpr int saveWarningX = 130, saveWarningY = 425;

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
  display::fillBox(d.screen, 130, 80, 395, 383, 7);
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
  text(d, kit, texts::rankingTitle.bytes, texts::rankingTitle.x, listY - 18);
  drawRankingRows(d, kit, r);
  if (r.rankingCount == 0) text(d, kit, texts::noData.bytes, texts::noData.x, 180);
  bool saveFailed = false;
  if (offer) {
    ui::drawButton(d, kit, offerPanel, ui::labelActive, panelColour);
    ui::restorePointerBackground(d, kit);
    text(d, kit, texts::nameQuestion.bytes, texts::nameQuestion.x, 403);
    ui::savePointerBackground(d, kit);
    ui::drawPointer(d, kit);
    for (int id : {yes, no, rankingExit}) ui::drawButton(d, kit, id, ui::labelActive, panelColour);
    const int choice = ui::waitForButton(d, kit, yes, rankingExit);
    ui::showButtonPressed(d, kit, choice);
    for (int other : {yes, no, rankingExit})
      if (other != choice) ui::drawButton(d, kit, other, ui::labelInactive, panelColour);
    if (choice == rankingExit) return;
    if (choice == yes) {
      kit.pointerFrozen = true;
      ui::restorePointerBackground(d, kit);
      state.nameFieldOpen = true;
      const std::string name = editPlayerName(d, kit, 135, 425, 22, colour::black, panelColour, state.nameTyped);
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
    display::fillBox(d.screen, 130, 400, 395, 445, panelColour);
    if (saveFailed)
      ui::drawText(d.screen, kit, ui::textOpaque, texts::listNotSaved, saveWarningX, saveWarningY, warningColour,
                   panelColour);
    ui::savePointerBackground(d, kit);
    ui::drawButton(d, kit, rankingExit, ui::labelActive, panelColour);
    kit.pointerFrozen = false;
    ui::drawPointer(d, kit);
  } else {
    ui::drawButton(d, kit, rankingExit, ui::labelActive, panelColour);
  }
  ui::waitForButton(d, kit, rankingExit, rankingExit);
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

std::string editPlayerName(Device& d, Kit& kit, int x, int y, int letterLimit, int textColour, int background,
                           std::string& typed) {
  ui::drawButton(d, kit, ui::button::nameField, ui::labelActive, panelColour);
  std::string& name = typed;
  name.clear();
  int widthUsed = 0;
  auto redraw = [&] {
    std::string mark = "_  ";
    if (static_cast<int>(name.size()) == letterLimit) mark = "  ";
    if (widthUsed > nameWidthLimit) mark.clear();
    ui::drawText(d.screen, kit, ui::textOpaque, name + mark, x, y, textColour, background);
  };
  for (;;) {
    const ui::Event e = ui::readEntryKey(d, kit);
    if (e.kind == ui::Event::Kind::jok) continue;
    if (e.kind == ui::Event::Kind::enter) {
      std::string confirmed = trimmedName(name);
      if (!confirmed.empty()) return confirmed;
      continue;
    }
    if (e.kind == ui::Event::Kind::del) {
      if (!name.empty()) {
        name.pop_back();
        widthUsed -= letterWidth;
        if (!name.empty() && encoding::isWideLetter(static_cast<uint8_t>(name.back()))) {
          name.pop_back();
          widthUsed -= wideLetterExtra;
          --letterLimit;
        }
      }
      redraw();
      continue;
    }
    const auto c = static_cast<uint8_t>(e.key[0]);
    if (widthUsed > nameWidthLimit || static_cast<int>(name.size()) >= letterLimit) {
      ui::drawText(d.screen, kit, ui::textOpaque, name + " ", x, y, textColour, background);
      continue;
    }
    name += static_cast<char>(c);
    widthUsed += letterWidth;
    if (encoding::isWideLetter(c)) {
      name += static_cast<char>(encoding::continuationOf(c));
      ++letterLimit;
      widthUsed += wideLetterExtra;
    }
    redraw();
  }
}

}  // namespace kvz::ranking
