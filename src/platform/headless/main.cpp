// kvizotek-headless SCRIPT: the whole program on a headless display with
// virtual time, driven by a script.
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "texts/runner_texts.h"

namespace {

constexpr int64_t hangLimitMs = 30000;
constexpr int64_t msPerSecond = 1000;
// The exit statuses the runner adds to the program's own.
constexpr int badScriptStatus = kvz::shell::wrongCommandLineStatus;
constexpr int hangStatus = 3;
constexpr suseconds_t hangCheckUs = 200000;

// The signal handler's only way to the platform it watches, and the lines
// it writes, made before it may run.
const kvz::headless::HeadlessPlatform* watched = nullptr;
std::string noWaitPointLine, notEndedLine;

// The count of wait points as last seen, and when it last moved; only the
// handler touches them.
uint64_t seenWaitPoints = 0;
int64_t waitPointsMovedMs = 0;

void checkForHang(int) {
  using namespace kvz::headless;
  const int64_t now = realTimeMs(), done = watched->scriptDoneRealMs();
  const uint64_t reached = watched->waitPointsReached();
  if (reached != seenWaitPoints) {
    seenWaitPoints = reached;
    waitPointsMovedMs = now;
  }
  std::string_view hang;
  if (now - waitPointsMovedMs > hangLimitMs)
    hang = noWaitPointLine;
  else if (done != 0 && now - done > hangLimitMs)
    hang = notEndedLine;
  if (hang.empty()) return;
  // Only what is safe in a signal handler: the program's text output is
  // flushed as it is written.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, hang.data(), hang.size());
  _exit(hangStatus);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kvz::headless;
  const kvz::shell::Started started = kvz::shell::startFromCommandLine(argc, argv, true);
  if (started.exitStatus >= 0) return started.exitStatus;
  const std::string& scriptPath = started.line.script;
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) {
    std::cerr << kvz::texts::scriptUnreadableLine(scriptPath);
    return badScriptStatus;
  }
  std::stringstream text;
  text << in.rdbuf();
  ParseResult parsed = parseScript(text.str(), scriptPath);
  if (!parsed.error.empty()) {
    std::cerr << parsed.error << "\n";
    return badScriptStatus;
  }
  HeadlessPlatform platform(std::move(parsed.script));
  auto program = std::make_unique<kvz::Program>(platform);
  program->device.dataDirectory = started.line.dataDirectory;
  program->device.rankingDirectory = started.line.rankingDirectory;

  // A program that stops reaching wait points is hung: end it with status 3.
  // A timer's signal looks every 200 ms: a thread waiting beside the
  // program cost a short run more than the whole game's drawing.
  watched = &platform;
  noWaitPointLine = kvz::texts::noWaitPointLine(hangLimitMs / msPerSecond);
  notEndedLine = kvz::texts::notEndedLine(hangLimitMs / msPerSecond);
  waitPointsMovedMs = realTimeMs();
  struct sigaction action {};
  action.sa_handler = checkForHang;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  const itimerval every{{0, hangCheckUs}, {0, hangCheckUs}};
  setitimer(ITIMER_REAL, &every, nullptr);
  const int status = kvz::shell::runProgram(*program);
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  if (platform.commandsLeft() > 0) std::cerr << kvz::texts::commandsLeftLine(platform.commandsLeft());
  return status;
}
