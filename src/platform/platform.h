// The one interface between the game and the machine it runs on. The game
// never sees what is behind it: a real window with SDL2, or the scripted
// headless runner with virtual time.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace kvz {

struct Screen;

// Thrown out of a wait point when the player closes the program's window (or
// the process is asked to end); the program entry catches it and takes the
// window-close path.
struct WindowClosed {};

// A wait point's wakeByMs when only input can end the wait.
inline constexpr int64_t noDeadline = std::numeric_limits<int64_t>::max();

struct MonthDay {
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

// A key with how it came: pollKey's bytes for a key, marked when it was a
// letter typed on a Latin keyboard layout (where two letters may make one:
// lj, nj, dž); or text pasted from the clipboard, whole, in UTF-8.
struct TypedKey {
  enum class Source { key, latinLetter, paste };
  std::string bytes;
  Source source = Source::key;
};

// The bits of readMouseButtons.
// The clock's units.
inline constexpr int64_t centisecondsPerSecond = 100, secondsPerMinute = 60, minutesPerHour = 60, hoursPerDay = 24;
inline constexpr int64_t centisecondsPerHour = minutesPerHour * secondsPerMinute * centisecondsPerSecond;
inline constexpr int64_t centisecondsPerDay = hoursPerDay * centisecondsPerHour;
inline constexpr int64_t msPerCentisecond = 10;

inline constexpr int mouseLeft = 1, mouseRight = 2, mouseMiddle = 4;

class Platform {
 public:
  virtual ~Platform() = default;

  // The 640x480 16-colour display; false when the machine cannot show it.
  virtual bool openGraphics() = 0;
  // Back to the text screen.
  virtual void closeGraphics() = 0;
  // Bytes written on the text screen, exactly as given.
  virtual void writeText(std::string_view bytes) = 0;

  // Called once at the start of every pass of every wait loop: the place
  // where time moves, input is pumped, the screen is presented and the
  // processor is given back. May throw WindowClosed.
  //
  // wakeByMs, on the monotonicMs clock, is the moment by which the call must
  // return even when no input comes: the next due tick or the end of a pause
  // the program is waiting for; noDeadline when it waits for input alone. A
  // backend that sleeps may sleep until input arrives or that moment,
  // whichever is first; one with its own time (the runner) may ignore it.
  // screen.changed is the rectangle drawn since the previous wait point
  // (cleared after this call returns): a backend that presents later must
  // keep its own union of these.
  virtual void waitPoint(const Screen& screen, int64_t wakeByMs) = 0;
  // Milliseconds on the clock that drives the one-second tick.
  virtual int64_t monotonicMs() = 0;

  // One key as the PC keyboard gives it: "" when none is waiting, one byte
  // for an ordinary key, 0 and the scan code for an extended key. Pumps
  // pending input first.
  virtual std::string pollKey() = 0;
  // The same, with pasted text among the keys; pollKey passes over a paste.
  virtual TypedKey pollTypedKey() { return {pollKey()}; }

  // Number of mouse buttons (2 or 3), 0 when there is no mouse.
  virtual int detectMouse() = 0;
  // Motion counts since the previous call.
  virtual void readMouseMotion(int& dx, int& dy) = 0;
  // Where the program has just drawn its pointer. A backend whose mouse
  // gives absolute positions reports as motion the distance from here to the
  // mouse, so the pointer lands under the mouse and cannot drift from it.
  virtual void pointerPlaced(int /*x*/, int /*y*/) {}
  // The buttons held down: mouseLeft, mouseRight and mouseMiddle together.
  virtual int readMouseButtons() = 0;
  // True when the left press readMouseButtons reports came from a finger on
  // a touch screen, where a tap lands less exactly than a click.
  virtual bool pressIsTouch() { return false; }
  // Words for the player shown beside the picture, never in it (UTF-8), for
  // about forMs; a backend with no room beside the picture shows nothing.
  virtual void tellBesidePicture(std::string_view /*utf8*/, int /*forMs*/) {}
  // True when files are kept in a web browser's storage rather than on a disk.
  virtual bool keepsFilesInBrowser() const { return false; }

  // A square tone (hz > 0) or a silence (hz == 0) of ms milliseconds, played
  // after everything asked for before; returns at once.
  virtual void sound(int hz, double ms) = 0;

  // Time of day in hundredths of a second since midnight.
  virtual int64_t centisecondsSinceMidnight() = 0;
  virtual MonthDay currentDate() = 0;
};

}  // namespace kvz
