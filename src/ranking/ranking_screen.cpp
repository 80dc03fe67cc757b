#include "ranking/ranking_screen.h"

#include "quiz/game.h"
#include "ui/buttons.h"
#include "ui/encoding.h"
#include "ui/events.h"
#include "ui/font.h"

namespace kvz::ranking {
namespace {

constexpr int listX = 130;
constexpr int listY = 80;
constexpr int nameWidthLimit = 175;
constexpr int pointsX = 362;
// A name ends this far before the points, however long a hand-made list's is.
constexpr int nameGap = 4;
constexpr int panelColour = 7;
constexpr int warningColour = 4;
constexpr int saveWarningX = 130, saveWarningY = 425;

void text(Device& d, const Kit& kit, std::string_view t, int x, int y) {
  ui::drawText(d.screen, kit, ui::textOpaque, t, x, y, 0, 7);
}

bool isAction(const std::string& token) { return token == ui::tokenMis || token == ui::tokenEnter; }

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
    const int y = listY + 15 * (i - 1);
    const std::string& entry = r.rankingLines[i];
    const std::string name = entry.empty() ? std::string() : entry.substr(0, entry.size() - 1);
    const int points = entry.empty() ? 0 : static_cast<uint8_t>(entry.back());
    text(d, kit, clippedRow(kit, quiz::twoCharacterForm(i) + ". " + name), listX, y);
    text(d, kit, quiz::threeCharacterForm(points), 362, y);
  }
  ui::savePointerBackground(d, kit);
  ui::drawPointer(d, kit);
}

void showRankingScreen(Device& d, Kit& kit, Ranking& r, int& gameScore, RankingScreenState& state,
                       const std::string& dir) {
  if (!state.rankingFromMenu && gameScore == 0) return;
  const bool offer = rankingQualifies(r, gameScore);
  ui::drawButton(d, kit, 301, 0, 7);
  text(d, kit, "KVIZORANG", listX + 95, listY - 18);
  drawRankingRows(d, kit, r);
  if (r.rankingCount == 0) text(d, kit, "Nem\xad" "a podataka", 205, 180);
  bool saveFailed = false;
  if (offer) {
    ui::drawButton(d, kit, 302, 0, 7);
    ui::restorePointerBackground(d, kit);
    text(d, kit, "@\x80" "elite li da upi{\xbb" "ete svoje im\xad" "e?", 130, 403);
    ui::savePointerBackground(d, kit);
    ui::drawPointer(d, kit);
    for (int id : {31, 32, 33}) ui::drawButton(d, kit, id, 0, 7);
    int choice = 0;
    while (choice == 0) {
      const std::string e = ui::readEvent(d, kit);
      if (!isAction(e)) continue;
      const int id = ui::findButtonAtPointer(kit, 31, 33);
      if (id > 33) continue;
      ui::showButtonPressed(d, kit, id);
      for (int other : {31, 32, 33})
        if (other != id) ui::drawButton(d, kit, other, 1, 7);
      choice = id;
    }
    if (choice == 33) return;
    if (choice == 31) {
      kit.pointerFrozen = true;
      ui::restorePointerBackground(d, kit);
      const std::string name = editPlayerName(d, kit, 135, 425, 22, 0, 7);
      addResult(r, name, gameScore);
      // Saved at once: a result must not depend on the program ending well.
      saveFailed = !saveRanking(r, dir).empty();
      drawRankingRows(d, kit, r);
      gameScore = 0;
    } else {
      ui::restorePointerBackground(d, kit);
      ui::savePointerBackground(d, kit);
    }
    display::fillBox(d.screen, 130, 400, 395, 445, 7);
    if (saveFailed)
      ui::drawText(d.screen, kit, ui::textOpaque, encoding::fromUtf8("Листа није уписана на диск!").bytes,
                   saveWarningX, saveWarningY, warningColour, panelColour);
    ui::savePointerBackground(d, kit);
    ui::drawButton(d, kit, 33, 0, 7);
    kit.pointerFrozen = false;
    ui::drawPointer(d, kit);
  } else {
    ui::drawButton(d, kit, 33, 0, 7);
  }
  for (;;) {
    const std::string e = ui::readEvent(d, kit);
    if (isAction(e) && ui::findButtonAtPointer(kit, 33, 33) == 33) {
      ui::showButtonPressed(d, kit, 33);
      gameScore = 0;
      state.rankingFromMenu = false;
      return;
    }
  }
}

std::string editPlayerName(Device& d, Kit& kit, int x, int y, int letterLimit, int textColour, int background) {
  ui::drawButton(d, kit, 34, 0, 7);
  std::string name;
  int widthUsed = 0;
  auto redraw = [&] {
    std::string mark = "_  ";
    if (static_cast<int>(name.size()) == letterLimit) mark = "  ";
    if (widthUsed > nameWidthLimit) mark.clear();
    ui::drawText(d.screen, kit, ui::textOpaque, name + mark, x, y, textColour, background);
  };
  for (;;) {
    const std::string k = ui::readEntryKey(d, kit);
    if (k == ui::tokenJok) continue;
    if (k == ui::tokenEnter) {
      const size_t first = name.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      const size_t last = name.find_last_not_of(' ');
      return name.substr(first, last - first + 1);
    }
    if (k == ui::tokenDel) {
      if (!name.empty()) {
        name.pop_back();
        widthUsed -= 9;
        if (!name.empty() && encoding::isWideLetter(static_cast<uint8_t>(name.back()))) {
          name.pop_back();
          widthUsed -= 5;
          --letterLimit;
        }
      }
      redraw();
      continue;
    }
    const auto c = static_cast<uint8_t>(k[0]);
    if (widthUsed > nameWidthLimit || static_cast<int>(name.size()) >= letterLimit) {
      ui::drawText(d.screen, kit, ui::textOpaque, name + " ", x, y, textColour, background);
      continue;
    }
    name += static_cast<char>(c);
    widthUsed += 9;
    if (encoding::isWideLetter(c)) {
      name += static_cast<char>(encoding::continuationOf(c));
      ++letterLimit;
      widthUsed += 5;
    }
    redraw();
  }
}

}  // namespace kvz::ranking
