// Test support: the runner's platform with a clock that can jump, as a real
// machine's does when the program is stalled (a suspended laptop, a busy
// system): the time a stall takes passes between two wait points at once.
#pragma once
#include <atomic>

#include "platform/headless/headless_platform.h"

namespace kvz::test {

class JumpingClock final : public Platform {
 public:
  explicit JumpingClock(headless::HeadlessPlatform& inner) : inner_(inner) {}

  // From the next wait point on, every clock is ms further on.
  void jump(int64_t ms) { jumpedMs_ += ms; }

  bool openGraphics() override { return inner_.openGraphics(); }
  void closeGraphics() override { inner_.closeGraphics(); }
  void writeText(std::string_view bytes) override { inner_.writeText(bytes); }
  void waitPoint(const Screen& screen, int64_t wakeByMs) override { inner_.waitPoint(screen, wakeByMs); }
  int64_t monotonicMs() override { return inner_.monotonicMs() + jumpedMs_; }
  std::string pollKey() override { return inner_.pollKey(); }
  int detectMouse() override { return inner_.detectMouse(); }
  void readMouseMotion(int& dx, int& dy) override { inner_.readMouseMotion(dx, dy); }
  void pointerPlaced(int x, int y) override { inner_.pointerPlaced(x, y); }
  int readMouseButtons() override { return inner_.readMouseButtons(); }
  void sound(int hz, double ms) override { inner_.sound(hz, ms); }
  int64_t centisecondsSinceMidnight() override {
    constexpr int64_t centisecondsADay = 24 * 60 * 60 * 100;
    return (inner_.centisecondsSinceMidnight() + jumpedMs_ / 10) % centisecondsADay;
  }
  MonthDay currentDate() override { return inner_.currentDate(); }

 private:
  headless::HeadlessPlatform& inner_;
  std::atomic<int64_t> jumpedMs_{0};
};

}  // namespace kvz::test
