// Display and device services over the platform backend: the modes, the
// one-second tick delivered at wait points, the keyboard, the speaker and its
// melody notation, the clock, the random source, mouse detection and the
// data files.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/screen.h"

namespace kvz {

struct SecondTick {
  std::function<void()> handler;
  bool enabled = false;
  int64_t nextDueMs = 0;
};

struct RandomSource {
  uint64_t state = 0x853C49E6748FEA9BULL;
};

// The picture buffer's size: 26500 words, room for the largest picture the
// program loads and for what a pressed button's face needs.
inline constexpr size_t pictureBufferBytes = 53000;

struct Device {
  explicit Device(Platform& backend) : platform(backend) {}
  Platform& platform;
  Screen screen;
  SecondTick tick;
  RandomSource random;
  // The one image buffer shared by the picture loads and the button press
  // animation.
  ImageBuffer pictureBuffer{pictureBufferBytes};
  // Where the data files are, and where the ranking list is kept: empty for
  // the current directory.
  std::string dataDirectory;
  std::string rankingDirectory;
};

struct Note {
  int hz;  // 0 for the rest after a note
  double ms;
};

namespace platform {

// The largest data file the program reads; anything longer is not one of its
// own and is refused.
inline constexpr size_t dataFileByteLimit = size_t{1} << 20;

// 640x480, 16 colours, every pixel 0, the standard palette; false when the
// display cannot do this mode.
bool setGraphicsMode(Device& d);
void setTextMode(Device& d);
// Writes bytes on the text screen.
void printText(Device& d, const std::string& bytes);

// The start of one pass of a wait loop: the backend's wait point, then every
// tick now due. A loop that waits for a moment rather than for input hands
// that moment (on the monotonicMs clock) as wakeByMs; the next due tick is
// added here.
void waitPoint(Device& d, int64_t wakeByMs = noDeadline);
// Milliseconds on the clock of the tick and of wakeByMs.
int64_t monotonicMs(Device& d);

void armSecondTick(Device& d, std::function<void()> handler);
void enableSecondTick(Device& d);
void disableSecondTick(Device& d);

std::string pollKey(Device& d);
TypedKey pollTypedKey(Device& d);

// Frequency in Hz, duration in clock ticks (18.2 a second).
void playTone(Device& d, int hz, double ticks);
void playMelody(Device& d, const std::string& melody);
// The notes and rests a melody text sounds, in order.
std::vector<Note> parseMelody(const std::string& melody);

// Time of day in seconds, to 1/100 s, as a single-precision value.
float secondsSinceMidnight(Device& d);
MonthDay currentDate(Device& d);

void seedRandom(Device& d, float seed);
// Uniform in [0, 1).
float randomFraction(Device& d);
// start + floor(r * n) for a fresh r.
int randomIndex(Device& d, int start, int n);

int detectMouse(Device& d);

// The data files are the machine's (data_files_posix.cpp, or the page's in
// the browser). The plain file in dir whose name matches name without regard
// to letter case (an exact match first); on machines with a file system.
std::optional<std::string> findDataFile(const std::string& dir, const std::string& name);
// A data file's length, or its bytes, found without regard to letter case;
// nullopt when it is missing, cannot be read or is larger than
// dataFileByteLimit (no data file of the program is anywhere near that).
std::optional<uintmax_t> dataFileLength(const std::string& dir, const std::string& name);
std::optional<std::vector<uint8_t>> readDataFile(const std::string& dir, const std::string& name);

// Reads a picture file and copies its image to the start of the buffer;
// false when the file is missing, malformed or larger than the buffer.
bool loadPictureFile(const std::string& dir, const std::string& name, ImageBuffer& buffer);

}  // namespace platform
}  // namespace kvz
