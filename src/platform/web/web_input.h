// What the browser reports, turned into what the program reads from a PC:
// key bytes, mouse motion counts and the button word. Plain C++, so that it
// is tested natively like the rest of the program.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kvz {

// How long a quick click waits for the program to look at the button.
inline constexpr double webClickLatchMs = 250;

struct WebInput {
  std::deque<TypedKey> keys;
  // A key has been read since the last pass began: the browser tells of no
  // key's release, so the next pass must not sleep waiting for one (a
  // pushed-in button waits for its release so).
  bool keyRead = false;
  // Where the program last drew its pointer, and where the mouse is (in
  // picture pixels); a motion is the way from the one to the other.
  int placedX = 0, placedY = 0;
  int mouseX = 0, mouseY = 0;
  bool mouseMoved = false;
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  // A press is held for the program until a pass has seen it, so that a
  // click or tap shorter than one pass is not lost.
  bool leftPressPending = false;
  bool leftPressSeen = false;
  double leftPressMs = 0;
  bool leftPressTouch = false;  // the last left press came from a finger
};

namespace web {

// The bytes a PC keyboard gives for a key, by the browser's name of the key
// (KeyboardEvent.key): the named keys by table, a typed character by the
// program's encoding (printable ASCII as itself, a Cyrillic letter as its
// code). Empty when the key gives the program nothing.
std::string keyBytes(std::string_view domKey);

// A letter a Latin layout types is marked so, that the name field may join it
// with the next (lj, nj, dž).
void keyDown(WebInput& in, std::string_view domKey);
// Text typed another way (a phone's on-screen keyboard): every character.
void typeText(WebInput& in, std::string_view utf8);
// Text pasted from the clipboard, handed on whole.
void paste(WebInput& in, std::string_view utf8);
// The next key for the program (empty bytes when none is waiting).
TypedKey nextTypedKey(WebInput& in);
// The next key's bytes, passing over pasted text; "" when none is waiting.
std::string nextKey(WebInput& in);

// The mouse or a finger is at (x, y) in picture pixels.
void pointerAt(WebInput& in, int x, int y);
// The motion since the last read: none when the mouse has not moved (so a
// pointer the arrow keys moved stays where they put it), else the whole way
// from where the program drew its pointer to the mouse.
void readMotion(WebInput& in, int& dx, int& dy);
void pointerPlaced(WebInput& in, int x, int y);

// bit: 1 left, 2 right, 4 middle; touch: pressed with a finger.
void button(WebInput& in, int bit, bool down, double nowMs, bool touch = false);
int readButtons(WebInput& in, double nowMs);
// At the start of every wait pass: a press seen by the previous pass has
// been delivered. True when the pass must not sleep: the button was already
// up by then, so that the program has a release to see at once, or a key
// was read, which the browser never reports released.
bool passStarts(WebInput& in);

}  // namespace web
}  // namespace kvz
