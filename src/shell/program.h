// Everything the program keeps for its run, owned by one object.
#pragma once
#include <string>

#include "platform/device.h"
#include "quiz/quiz.h"
#include "ranking/ranking.h"
#include "ranking/ranking_screen.h"
#include "ui/kit.h"

namespace kvz {

struct Shell {
  std::string currentFileName;  // the file start-up is about to open
  float randomSeed = 0;
  bool quitRequested = false;
  bool gameJustEnded = false;
  bool offerRankingAfterGame = false;
  // The program's exit status: 0, or listNotWrittenStatus.
  int exitStatus = 0;
};

// The program ended but the ranking list could not be written.
inline constexpr int listNotWrittenStatus = 4;

struct Program {
  explicit Program(Platform& backend) : device(backend) {}
  Device device;
  Kit kit;
  Quiz quiz;
  Ranking ranking;
  ranking::RankingScreenState rankingScreen;
  Shell shell;
};

namespace shell {

// Start-up: the file checks, the display check, the data, the palette.
// False after a fatal message has been printed.
bool startUp(Program& p);
void showTitleAndRunMenu(Program& p);
void handleMenuChoice(Program& p);
// The same for the button id (a key pressed it); nothing beyond the four.
void handleMenuChoice(Program& p, int id);
void redrawMenu(Program& p);
// Writes the ranking file, shows the closing screen, hands the display back.
void shutdown(Program& p);
// The window-close path when the display itself is gone: the ranking list
// is written and the exit status returned; nothing is drawn.
int endWithoutDisplay(Program& p);
// The window-close path from any screen: the list written, the display
// handed back; returns the exit status. A backend that cannot unwind the
// program's wait loops (the browser's) calls it from its wait point.
int closeWindow(Program& p);
// The whole program on a platform; returns the exit status.
int runProgram(Platform& platform);
int runProgram(Program& program);

}  // namespace shell
}  // namespace kvz
