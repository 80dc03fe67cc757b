// kvizotek-headless SCRIPT: the whole program on a headless display with
// virtual time, driven by a script.
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"
#include "shell/program.h"

namespace {
constexpr int64_t hangLimitMs = 30000;
}  // namespace

int main(int argc, char** argv) {
  using namespace kvz::headless;
  if (argc != 2) {
    std::cerr << "usage: kvizotek-headless SCRIPT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read the script\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  ParseResult parsed = parseScript(text.str(), argv[1]);
  if (!parsed.error.empty()) {
    std::cerr << parsed.error << "\n";
    return 2;
  }
  HeadlessPlatform platform(std::move(parsed.script));

  // A program that stops reaching wait points is hung: end it with status 3.
  std::mutex mutex;
  std::condition_variable wake;
  bool finished = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    while (!finished) {
      wake.wait_for(lock, std::chrono::milliseconds(200));
      if (finished) break;
      const int64_t now = realTimeMs(), done = platform.scriptDoneRealMs();
      const char* hang = nullptr;
      if (now - platform.lastWaitPointRealMs() > hangLimitMs) hang = "no wait point for 30 seconds";
      if (done != 0 && now - done > hangLimitMs) hang = "not ended 30 seconds after the script's last command";
      if (hang) {
        std::cerr << "kvizotek-headless: " << hang << "; the program hangs\n";
        std::fflush(stdout);
        _exit(3);
      }
    }
  });
  const int status = kvz::shell::runProgram(platform);
  {
    std::lock_guard lock(mutex);
    finished = true;
  }
  wake.notify_all();
  watchdog.join();
  if (platform.commandsLeft() > 0)
    std::cerr << "kvizotek-headless: the program ended with " << platform.commandsLeft()
              << " script command(s) not run\n";
  return status;
}
