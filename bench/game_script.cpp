// Writes a runner script that plays one whole game right to the end: every
// question answered correctly, the summary, a name in the ranking list and
// the end button. The answers are read from the program itself, so the
// script holds for the data files it was made with.
#include <fstream>
#include <iostream>
#include <string>

#include "support/session.h"

using kvz::test::Session;

namespace {

struct Writer {
  Session& session;
  std::string script;

  void run(const std::string& commands) {
    script += commands;
    session.run(commands);
  }
  // Moves the pointer to the middle of a button and clicks it.
  void clickButton(int id) { script += kvz::test::clickButton(session, id); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kvz_game_script OUT.script\n";
    return 2;
  }
  const std::string setup = "clock 10:00:00.00\n";
  Session session(setup);
  Writer w{session, setup};
  w.script += kvz::test::playToTheNameQuestion(session);
  w.clickButton(31);
  w.run("type Bench\nkey enter\nwait 300\n");
  w.clickButton(33);
  w.clickButton(4);
  w.run("wait 2100\nkey enter\n");
  if (!session.ended() || session.status() != 0 || session.program().ranking.rankingCount != 1) {
    std::cerr << "kvz_game_script: the game did not go as planned\n";
    return 1;
  }
  std::ofstream(argv[1]) << w.script;
  return 0;
}
