/*
 * Plays a parsed script against the program through the Platform interface. Control enters at
 * waitPoint: a call advances a wait in progress, checks a pending click, or runs the next command,
 * which changes the key queue, motion totals, button bits, virtual clock or output files. The read
 * methods then report that state to the program. next_ moves on only in commandDone, so a wait or
 * a click stays the current command over several wait points. Once the script is used up, the next
 * wait point throws WindowClosed unless the idle handler has added commands.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <limits>

#include "formats/png_file.h"
#include "platform/screen.h"
#include "texts/format_texts.h"
#include "texts/runner_texts.h"

namespace kvz::headless {
namespace {

// A click's release comes at the latest this many wait points after its
// press, so that a screen that never reads the button cannot hold it up.
constexpr int clickReleaseLimit = 100;
constexpr int64_t motionLimit = std::numeric_limits<int>::max();
// One read of the motion reports what a 16-bit motion counter holds.
constexpr int64_t motionCountMin = std::numeric_limits<int16_t>::min();
constexpr int64_t motionCountMax = std::numeric_limits<int16_t>::max();
// The virtual clock moves this far at each wait point of a wait.
constexpr int64_t virtualStepMs = 10;

}  // namespace

int64_t realTimeMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

HeadlessPlatform::HeadlessPlatform(Script script) : script_(std::move(script)) {}

HeadlessPlatform::~HeadlessPlatform() {
  if (soundLog_) std::fclose(soundLog_);
}

bool HeadlessPlatform::openGraphics() { return !script_.noVga; }

void HeadlessPlatform::writeText(std::string_view bytes) {
  if (textSink_) return textSink_(bytes);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  // The hang handler ends the process with _exit, which does not flush stdio, so text left in the
  // buffer would be lost.
  std::fflush(stdout);
}

void HeadlessPlatform::waitPoint(const Screen& screen, int64_t /*wakeByMs*/) {
  // Only this thread writes it; the watchdog's signal handler reads it.
  waitPoints_.store(waitPoints_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  // A wait spends whole wait points: for 25 ms, apply moves the clock 10, and the next two calls
  // move it 10 and 5. The command after it runs at the following wait point.
  if (waitLeftMs_ > 0) {
    const int64_t step = std::min(virtualStepMs, waitLeftMs_);
    virtualMs_ += step;
    waitLeftMs_ -= step;
    if (waitLeftMs_ == 0) commandDone();
    return;
  }
  // The button stays down until readMouseButtons has set askedSincePress_. If it is never read,
  // the 100th wait point after the press releases it.
  if (clickPhase_ == ClickPhase::pressed) {
    // The release comes once the program has looked at the button (at once without a mouse).
    if (askedSincePress_ || script_.noMouse || ++waitPointsSincePress_ >= clickReleaseLimit) {
      buttons_ &= ~mouseLeft;
      clickPhase_ = ClickPhase::none;
      commandDone();
    }
    return;
  }
  // The size is tested again below because the handler may have appended commands.
  if (next_ >= script_.commands.size() && idleHandler_) idleHandler_();
  if (next_ >= script_.commands.size()) throw WindowClosed{};
  apply(script_.commands[next_], screen);
}

void HeadlessPlatform::apply(const Command& c, const Screen& screen) {
  switch (c.op) {
    case Op::key: keys_.push_back({c.keyBytes, c.keySource}); break;
    case Op::move:
      motionX_ = std::clamp(motionX_ + c.dx, -motionLimit, motionLimit);
      motionY_ = std::clamp(motionY_ + c.dy, -motionLimit, motionLimit);
      break;
    case Op::press: buttons_ |= mouseLeft; break;
    case Op::release: buttons_ &= ~mouseLeft; break;
    case Op::rpress: buttons_ |= mouseRight; break;
    case Op::rrelease: buttons_ &= ~mouseRight; break;
    case Op::click:
      buttons_ |= mouseLeft;
      clickPhase_ = ClickPhase::pressed;
      // Reads made before this press must not count, or the release would come before the program
      // had seen the button down.
      askedSincePress_ = false;
      waitPointsSincePress_ = 0;
      return;  // the command ends with its release
    case Op::wait: {
      const int64_t step = std::min(virtualStepMs, c.ms);
      virtualMs_ += step;
      waitLeftMs_ = c.ms - step;
      if (waitLeftMs_ > 0) return;
      break;
    }
    // The throw skips the commandDone at the end, so close is counted as done here and
    // commandsLeft reports only what follows it.
    case Op::close: commandDone(); throw WindowClosed{};
    case Op::shot: {
      const PngError error = writeIndexedPng(c.file, screenWidth, screenHeight, screen.pixels.data(), screen.palette);
      if (error.failed()) std::cerr << texts::shotFailedLine(texts::pngFailure(c.file, error));
      break;
    }
    case Op::sounds: openSoundLog(c.file); break;
  }
  commandDone();
}

void HeadlessPlatform::commandDone() {
  ++next_;
  if (next_ >= script_.commands.size() && scriptDone_ == 0) scriptDone_ = realTimeMs();
}

void HeadlessPlatform::openSoundLog(const std::string& file) {
  if (soundLog_) std::fclose(soundLog_);
  soundLog_ = std::fopen(file.c_str(), "wb");
  if (!soundLog_) std::cerr << texts::soundLogFailedLine(file);
}

void HeadlessPlatform::appendCommands(const std::vector<Command>& commands) {
  script_.commands.insert(script_.commands.end(), commands.begin(), commands.end());
  // Takes back the done time, or the watchdog would go on counting from the earlier end of the
  // script. An empty list leaves it as it was.
  if (next_ < script_.commands.size()) scriptDone_ = 0;
}

std::string HeadlessPlatform::pollKey() {
  for (;;) {
    // Pastes are dropped here and reach only callers of pollTypedKey. The loop relies on the
    // default TypedKey, returned for an empty queue, not being a paste.
    TypedKey key = pollTypedKey();
    if (key.source != TypedKey::Source::paste) return std::move(key.bytes);
  }
}

TypedKey HeadlessPlatform::pollTypedKey() {
  if (keys_.empty()) return {};
  TypedKey key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void HeadlessPlatform::readMouseMotion(int& dx, int& dy) {
  // Motion beyond the counter's range is dropped, not kept for the next read: after a move of
  // 40000 one read gives 32767 and the next gives 0.
  dx = static_cast<int>(std::clamp<int64_t>(motionX_, motionCountMin, motionCountMax));
  dy = static_cast<int>(std::clamp<int64_t>(motionY_, motionCountMin, motionCountMax));
  motionX_ = 0;
  motionY_ = 0;
}

int HeadlessPlatform::readMouseButtons() {
  if (script_.noMouse) return 0;
  askedSincePress_ = true;
  return buttons_;
}

void HeadlessPlatform::sound(int hz, double ms) {
  if (!soundLog_) return;
  std::fprintf(soundLog_, "%d %.3f\n", hz, ms);
  std::fflush(soundLog_);
}

int64_t HeadlessPlatform::centisecondsSinceMidnight() {
  // The time wraps at midnight: a clock set to 23:59:59.99 reads 0 after 10 ms. The date from
  // currentDate does not move with it.
  return (script_.clockCentiseconds + virtualMs_ / msPerCentisecond) % centisecondsPerDay;
}

}  // namespace kvz::headless
