// Test support: a fresh data directory, the program run on the headless
// backend in a thread and steered step by step, and the runner binary.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "support/jumping_clock.h"
#include "shell/program.h"

namespace kvz::test {

// A temporary directory holding copies of the built data files; removed
// with the object.
class DataDir {
 public:
  DataDir();
  ~DataDir();
  DataDir(const DataDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  void remove(const std::string& name) const;

 private:
  std::string path_;
};

// The program in a thread; every call of run() hands it commands and waits
// until it has used them up and reached its next wait point (or ended).
class Session {
 public:
  // setup: the set-up lines of a script (clock, date, nomouse, novga).
  explicit Session(const std::string& setup = "", const std::function<void(DataDir&)>& prepare = {});
  ~Session();

  void run(const std::string& commands);
  // A stall of ms: the program's clocks move on at once, seen from its next
  // wait point.
  void jumpClock(int64_t ms) { clock_->jump(ms); }
  // Closes the window and waits for the end.
  int close();
  bool ended();
  int status();
  std::string output();

  Program& program() { return *program_; }
  Kit& kit() { return program_->kit; }
  Screen& screen() { return program_->device.screen; }
  DataDir& dir() { return dir_; }

 private:
  void onIdle();
  void waitForIdle(std::unique_lock<std::mutex>& lock);
  void join(std::unique_lock<std::mutex>& lock);

  DataDir dir_;
  std::string previousDir_;
  std::unique_ptr<headless::HeadlessPlatform> platform_;
  std::unique_ptr<JumpingClock> clock_;
  std::unique_ptr<Program> program_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<headless::Command> pending_;
  bool idle_ = false;
  bool closing_ = false;
  bool ended_ = false;
  int status_ = -1;
  std::string output_;
};

// Clicks the middle of a button, then lets 300 ms pass; returns the commands.
std::string clickButton(Session& session, int id);
// From the title screen: a whole game with every answer right, which brings
// the name question. Returns the commands it ran.
std::string playToTheNameQuestion(Session& session);

// The points a game's summary shows as its total; -1 when no summary is shown.
int summaryTotal(Session& session);

// From now on this process cannot make a file larger than bytes: writes
// past it fail as on a full disk. For child processes only.
void limitFileSize(long bytes);

// Runs body in a child process and returns its text ("the child failed" if it
// did not end well). As root with unprivileged set, the child becomes the
// unprivileged user first (root may write where a directory forbids it);
// with fileSizeLimit > 0, its writes past that size fail as on a full disk.
std::string inChild(bool unprivileged, long fileSizeLimit, const std::function<std::string()>& body);

struct BinaryRun {
  int status = -1;
  std::string out;
  std::string err;
};
// Runs kvizotek-headless with the script in dir; fileSizeLimit > 0 makes
// every write past that many bytes of a file fail, as on a full disk.
BinaryRun runHeadless(const DataDir& dir, const std::string& script, long fileSizeLimit = 0);
// Runs a binary in dir with these arguments and, when unsetDisplay, without
// the variables that name a display.
BinaryRun runBinary(const DataDir& dir, const std::string& binary, const std::vector<std::string>& arguments,
                    long fileSizeLimit = 0, bool unsetDisplay = false);

// Whether the screen already shows text drawn opaque at (x, y) in fg on bg.
bool showsText(const Screen& screen, const Kit& kit, std::string_view text, int x, int y, int fg, int bg);
// Program bytes from UTF-8.
std::string bytes(std::string_view utf8);
// A rectangle of the screen as rows of hex digits, for readable comparisons.
std::vector<std::string> region(const Screen& screen, int x1, int y1, int x2, int y2);

}  // namespace kvz::test
