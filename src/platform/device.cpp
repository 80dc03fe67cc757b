#include "platform/device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/planar_image.h"
#include "platform/file_store.h"

namespace kvz::platform {
namespace {

constexpr int64_t tickPeriodMs = 1000;  // the one-second tick
// A tone's length is given in the PC clock's ticks.
constexpr double clockTicksPerSecond = 18.2;

}  // namespace

bool setGraphicsMode(Device& d) {
  if (!d.platform.openGraphics()) return false;
  display::clearScreen(d.screen);
  d.screen.palette = standardPalette;
  display::markChanged(d.screen, wholeScreen);
  return true;
}

void setTextMode(Device& d) { d.platform.closeGraphics(); }

void printText(Device& d, const std::string& bytes) { d.platform.writeText(bytes); }

void waitPoint(Device& d, int64_t wakeByMs) {
  if (d.tick.enabled) wakeByMs = std::min(wakeByMs, d.tick.nextDueMs);
  d.platform.waitPoint(d.screen, wakeByMs);
  d.screen.changed = {};
  // Ticks run here, between whole operations of the main flow, never nested.
  while (d.tick.enabled && d.platform.monotonicMs() >= d.tick.nextDueMs) {
    d.tick.nextDueMs += tickPeriodMs;
    if (d.tick.handler) d.tick.handler();
  }
}

int64_t monotonicMs(Device& d) { return d.platform.monotonicMs(); }

LockWait lockWaitAtWaitPoints(Device& d) {
  return [&d, giveUpAt = monotonicMs(d) + lockWaitLimitMs]() {
    const int64_t now = monotonicMs(d);
    if (now >= giveUpAt) return false;
    waitPoint(d, std::min(now + lockRetryMs, giveUpAt));
    return true;
  };
}

void armSecondTick(Device& d, std::function<void()> handler) {
  d.tick.handler = std::move(handler);
  d.tick.enabled = false;
}

void enableSecondTick(Device& d) {
  d.tick.enabled = true;
  d.tick.nextDueMs = d.platform.monotonicMs() + tickPeriodMs;
}

void disableSecondTick(Device& d) { d.tick.enabled = false; }

std::string pollKey(Device& d) { return d.platform.pollKey(); }
TypedKey pollTypedKey(Device& d) { return d.platform.pollTypedKey(); }

void playTone(Device& d, int hz, double ticks) { d.platform.sound(hz, ticks * 1000.0 / clockTicksPerSecond); }

std::vector<Note> parseMelody(const std::string& melody) {
  // Octave 6 from C upward; lower octaves divide by powers of two, halves up.
  static constexpr int octaveSix[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
  static constexpr int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  std::vector<Note> notes;
  int octave = 4, length = 4;
  const double wholeMs = 4 * 60000.0 / 120;  // tempo 120 quarter notes a minute
  auto number = [&](size_t& i) {
    int value = 0;
    bool any = false;
    while (i < melody.size() && std::isdigit(static_cast<unsigned char>(melody[i])) && value < 1000) {
      value = value * 10 + (melody[i++] - '0');
      any = true;
    }
    return any ? value : -1;
  };
  for (size_t i = 0; i < melody.size();) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(melody[i++])));
    if (c >= 'A' && c <= 'G') {
      const int divisor = 1 << (6 - octave);
      const int hz = static_cast<int>(std::floor(static_cast<double>(octaveSix[semitone[c - 'A']]) / divisor + 0.5));
      const double ms = wholeMs / length;
      notes.push_back({hz, ms * 7 / 8});
      notes.push_back({0, ms / 8});
    } else if (c == 'O') {
      const int v = number(i);
      if (v >= 0 && v <= 6) octave = v;
    } else if (c == 'L') {
      const int v = number(i);
      if (v >= 1 && v <= 64) length = v;
    }
  }
  return notes;
}

void playMelody(Device& d, const std::string& melody) {
  for (const Note& n : parseMelody(melody)) d.platform.sound(n.hz, n.ms);
}

float secondsSinceMidnight(Device& d) { return static_cast<float>(d.platform.centisecondsSinceMidnight()) / 100.0f; }

MonthDay currentDate(Device& d) { return d.platform.currentDate(); }

namespace {
uint64_t splitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
}  // namespace

void seedRandom(Device& d, float seed) {
  uint32_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  d.random.state = 0x853C49E6748FEA9BULL ^ bits;
}

float randomFraction(Device& d) {
  // 24 random bits: every value is an exact single below 1.
  return static_cast<float>(splitMix(d.random.state) >> 40) * (1.0f / 16777216.0f);
}

int randomIndex(Device& d, int start, int n) {
  return start + static_cast<int>(std::floor(static_cast<double>(randomFraction(d)) * n));
}

int detectMouse(Device& d) { return d.platform.detectMouse() & 3; }

bool loadPictureFile(const std::string& dir, const std::string& name, ImageBuffer& buffer) {
  const auto file = readDataFile(dir, name);
  if (!file) return false;
  const planar::PictureFileResult picture = planar::parsePictureFile(*file);
  if (picture.error != planar::PictureFault::none || picture.image.size() > buffer.bytes.size()) return false;
  // An image cut short would be completed by whatever the buffer held
  // before; its size words tell, without decoding it (putImage does that).
  if (!planar::whole(picture.image.data(), picture.image.size())) return false;
  std::copy(picture.image.begin(), picture.image.end(), buffer.bytes.begin());
  return true;
}

}  // namespace kvz::platform
