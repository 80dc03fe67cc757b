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
  // While the name field is open: the name as typed so far, kept for a
  // close of the window that comes before Enter.
  bool nameFieldOpen = false;
  std::string nameTyped;
};

// A name entered is saved into the list's file in dir at once; a save that
// fails is said on the screen.
void showRankingScreen(Device& d, Kit& kit, Ranking& r, int& gameScore, RankingScreenState& state,
                       const std::string& dir);
void drawRankingRows(Device& d, Kit& kit, const Ranking& r);
// Returns the typed name without leading or trailing blanks, never empty.
// typed holds the text as it stands after every key.
std::string editPlayerName(Device& d, Kit& kit, int x, int y, int letterLimit, int textColour, int background,
                           std::string& typed);
// The name without its leading and trailing blanks; empty when it is all blanks.
std::string trimmedName(const std::string& typed);
// On the window-close path: a name field still open gives its name as typed
// so far, as Enter would, to the list's unsaved results.
void keepNameBeingTyped(Ranking& r, int& gameScore, RankingScreenState& state);

}  // namespace kvz::ranking
