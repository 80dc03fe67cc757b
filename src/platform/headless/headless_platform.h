// The headless backend: virtual time, input and output from a script.
#pragma once
#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>
#include <string>

#include "platform/headless/script.h"
#include "platform/platform.h"

namespace kvz::headless {

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(Script script);
  ~HeadlessPlatform() override;

  bool openGraphics() override;
  void closeGraphics() override {}
  void writeText(std::string_view bytes) override;
  // Virtual time moves only with the script's waits, so wakeByMs is not needed.
  void waitPoint(const Screen& screen, int64_t wakeByMs) override;
  int64_t monotonicMs() override { return virtualMs_; }
  std::string pollKey() override;
  TypedKey pollTypedKey() override;
  int detectMouse() override { return script_.noMouse ? 0 : 2; }
  void readMouseMotion(int& dx, int& dy) override;
  int readMouseButtons() override;
  void sound(int hz, double ms) override;
  int64_t centisecondsSinceMidnight() override;
  MonthDay currentDate() override { return {script_.month, script_.day}; }

  // Called at a wait point when the script is used up, before the runner
  // acts as close; it may add commands (used by tests that steer a run).
  void setIdleHandler(std::function<void()> handler) { idleHandler_ = std::move(handler); }
  void appendCommands(const std::vector<Command>& commands);
  // Where the text screen goes instead of standard output (used by tests).
  void setTextSink(std::function<void(std::string_view)> sink) { textSink_ = std::move(sink); }

  // Commands not yet run when the program ended.
  size_t commandsLeft() const { return script_.commands.size() - next_; }
  // Wait points reached so far, for the hang watchdog: counted, not timed,
  // so that a wait point costs no clock reading.
  const std::atomic<uint64_t>& waitPointsReached() const { return waitPoints_; }
  // Real-time moment the script's last command was done, 0 before.
  const std::atomic<int64_t>& scriptDoneRealMs() const { return scriptDone_; }

 private:
  void apply(const Command& c, const Screen& screen);
  void commandDone();
  void openSoundLog(const std::string& file);

  Script script_;
  size_t next_ = 0;
  int64_t virtualMs_ = 0;
  int64_t waitLeftMs_ = 0;  // rest of a wait command in progress
  enum class ClickPhase { none, pressed } clickPhase_ = ClickPhase::none;
  bool askedSincePress_ = false;
  int waitPointsSincePress_ = 0;
  std::deque<TypedKey> keys_;
  int64_t motionX_ = 0, motionY_ = 0;  // saturated, however much is moved unread
  int buttons_ = 0;
  FILE* soundLog_ = nullptr;
  std::atomic<uint64_t> waitPoints_{0};
  std::atomic<int64_t> scriptDone_{0};
  std::function<void()> idleHandler_;
  std::function<void(std::string_view)> textSink_;
};

int64_t realTimeMs();

}  // namespace kvz::headless
