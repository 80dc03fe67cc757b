#include "platform/web/web_input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/pc_keys.h"
#include "platform/screen.h"
#include "formats/encoding.h"

namespace kvz::web {
namespace {

// A function key's number after its F, in decimal digits.
constexpr int decimalBase = 10;

struct NamedKey {
  std::string_view name;
  bool extended;  // a zero byte, then code as the scan code
  uint8_t code;
};

// The keys that give no text, with the bytes a PC keyboard gives for them.
constexpr std::array namedKeys{
    NamedKey{"Enter", false, pckeys::enter},
    NamedKey{"Backspace", false, pckeys::backspace},
    NamedKey{"Tab", false, pckeys::tab},
    NamedKey{"Escape", false, pckeys::escape},
    NamedKey{"Shift+Tab", true, pckeys::scanBackTab},
    NamedKey{"ArrowUp", true, pckeys::scanUp},
    NamedKey{"ArrowDown", true, pckeys::scanDown},
    NamedKey{"ArrowLeft", true, pckeys::scanLeft},
    NamedKey{"ArrowRight", true, pckeys::scanRight},
    NamedKey{"Home", true, pckeys::scanHome},
    NamedKey{"End", true, pckeys::scanEnd},
    NamedKey{"PageUp", true, pckeys::scanPageUp},
    NamedKey{"PageDown", true, pckeys::scanPageDown},
    NamedKey{"Insert", true, pckeys::scanInsert},
    NamedKey{"Delete", true, pckeys::scanDelete},
    NamedKey{"F11", true, pckeys::scanF11},
    NamedKey{"F12", true, pckeys::scanF12},
};

std::string characterBytes(char32_t cp) {
  if (const auto b = encoding::byteForTypedCharacter(cp)) return std::string(1, static_cast<char>(*b));
  return {};
}

// The key for a typed character, marked when a Latin layout typed it.
void typeCharacter(WebInput& in, char32_t cp) {
  std::string bytes = characterBytes(cp);
  if (bytes.empty()) return;
  const bool latin = cp != U' ' && encoding::isLatinTyped(cp);
  in.keys.push_back({std::move(bytes), latin ? TypedKey::Source::latinLetter : TypedKey::Source::key});
}

}  // namespace

std::string keyBytes(std::string_view domKey) {
  for (const NamedKey& k : namedKeys)
    if (k.name == domKey) return k.extended ? pckeys::extended(k.code) : pckeys::ordinary(k.code);
  if (domKey.size() >= 2 && domKey.size() <= 3 && domKey[0] == 'F') {
    const std::string_view digits = domKey.substr(1);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      int n = 0;
      for (const char c : digits) n = n * decimalBase + (c - '0');
      if (n >= 1 && n <= pckeys::functionKeysInARow)
        return pckeys::extended(static_cast<uint8_t>(pckeys::scanF1 + n - 1));
    }
  }
  // A typed character is the key's whole name.
  size_t pos = 0;
  const auto cp = encoding::nextUtf8(domKey, pos);
  if (!cp || pos != domKey.size()) return {};
  return characterBytes(*cp);
}

void keyDown(WebInput& in, std::string_view domKey) {
  size_t pos = 0;
  const auto cp = encoding::nextUtf8(domKey, pos);
  if (cp && pos == domKey.size()) {
    typeCharacter(in, *cp);
    return;
  }
  std::string bytes = keyBytes(domKey);
  if (!bytes.empty()) in.keys.push_back({std::move(bytes)});
}

void typeText(WebInput& in, std::string_view utf8) {
  size_t pos = 0;
  while (pos < utf8.size()) {
    const auto cp = encoding::nextUtf8(utf8, pos);
    if (!cp) break;
    typeCharacter(in, *cp);
  }
}

void paste(WebInput& in, std::string_view utf8) {
  if (!utf8.empty()) in.keys.push_back({std::string(utf8), TypedKey::Source::paste});
}

TypedKey nextTypedKey(WebInput& in) {
  if (in.keys.empty()) return {};
  TypedKey key = std::move(in.keys.front());
  in.keys.pop_front();
  in.keyRead = true;
  return key;
}

std::string nextKey(WebInput& in) {
  for (;;) {
    TypedKey key = nextTypedKey(in);
    if (key.source != TypedKey::Source::paste) return std::move(key.bytes);
  }
}

void pointerAt(WebInput& in, int x, int y) {
  // Over the black around the picture the mouse is held to its edge.
  in.mouseX = std::clamp(x, 0, screenWidth - 1);
  in.mouseY = std::clamp(y, 0, screenHeight - 1);
  in.mouseMoved = true;
}

void readMotion(WebInput& in, int& dx, int& dy) {
  dx = dy = 0;
  if (!in.mouseMoved) return;
  in.mouseMoved = false;
  dx = in.mouseX - in.placedX;
  dy = in.mouseY - in.placedY;
}

void pointerPlaced(WebInput& in, int x, int y) {
  in.placedX = x;
  in.placedY = y;
}

void button(WebInput& in, int bit, bool down, double nowMs, bool touch) {
  if (down) {
    in.buttons |= bit;
    if (bit == mouseLeft) {
      in.leftPressPending = true;
      in.leftPressSeen = false;
      in.leftPressMs = nowMs;
      in.leftPressTouch = touch;
    }
  } else {
    in.buttons &= ~bit;
  }
}

int readButtons(WebInput& in, double nowMs) {
  int state = in.buttons;
  // A quick click still counts at the next look, but one made while the
  // program was not looking at the button (a pause) is forgotten.
  if (in.leftPressPending && !(in.buttons & mouseLeft) && nowMs - in.leftPressMs > webClickLatchMs)
    in.leftPressPending = false;
  if (in.leftPressPending) {
    state |= 1;
    in.leftPressSeen = true;
  }
  return state;
}

bool passStarts(WebInput& in) {
  const bool keyRead = std::exchange(in.keyRead, false);
  if (!in.leftPressSeen) return keyRead;
  in.leftPressPending = in.leftPressSeen = false;
  return keyRead || !(in.buttons & mouseLeft);
}

}  // namespace kvz::web
