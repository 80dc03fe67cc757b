// The ranking screen inside the play area, with the name question after a
// qualifying game, and the one-line name field.
#pragma once
#include <string>

#include "platform/device.h"
#include "ranking/ranking.h"
#include "ui/kit.h"

namespace kvz::ranking {

struct RankingScreenState {
  bool rankingFromMenu = false;
};

// A name entered is saved into the list's file in dir at once; a save that
// fails is said on the screen.
void showRankingScreen(Device& d, Kit& kit, Ranking& r, int& gameScore, RankingScreenState& state,
                       const std::string& dir);
void drawRankingRows(Device& d, Kit& kit, const Ranking& r);
// Returns the typed name without leading or trailing blanks, never empty.
std::string editPlayerName(Device& d, Kit& kit, int x, int y, int letterLimit, int textColour, int background);

}  // namespace kvz::ranking
