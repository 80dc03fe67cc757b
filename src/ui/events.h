// The event readers and the software pointer. Every reader is a wait loop:
// each pass starts at the platform's wait point.
#pragma once
#include <span>
#include <string>

#include "platform/device.h"
#include "platform/pc_keys.h"
#include "ui/kit.h"

namespace kvz::ui {

// What a reader reports, in the program's own words: a left click (mis),
// Enter, the end of the question's time (vreme), a key the reader has no use
// for (jok), a deletion in the name field (del), or a key that stands for
// itself.
struct Event {
  enum class Kind { mis, enter, vreme, jok, del, key, paste };
  Kind kind = Kind::jok;
  std::string key;           // Kind::key: the key's bytes; Kind::paste: the text, UTF-8
  bool latinLetter = false;  // Kind::key: typed on a Latin keyboard layout

  // A click or Enter: press the button under the pointer.
  bool isAction() const { return kind == Kind::mis || kind == Kind::enter; }
  // The token ("mis", "enter", "vreme", "jok", "del") or the key's bytes.
  std::string text() const;
};

// The buttons of a screen that Tab and Shift+Tab visit, in any order: they
// are visited in reading order.
using TabStops = std::span<const int>;

// Waits for a left click (mis), Enter, the end of the question's time
// (vreme), another extended key (jok) or any other key (itself). Arrow keys
// move the pointer by 10, Tab and Shift+Tab onto the next and the previous
// of tabStops; all are returned as themselves. Pasted text is passed over.
Event readEvent(Device& d, Kit& kit, TabStops tabStops = {});
// The name field's reader: enter (Enter or a left click), del (Backspace or
// Delete), jok, a printable character, or pasted text.
Event readEntryKey(Device& d, Kit& kit);

void drawPointer(Device& d, Kit& kit);
void savePointerBackground(Device& d, Kit& kit);
void restorePointerBackground(Device& d, Kit& kit);
// The bracket around drawing that may touch the pointer.
inline void hidePointer(Device& d, Kit& kit) { restorePointerBackground(d, kit); }
inline void showPointer(Device& d, Kit& kit) {
  savePointerBackground(d, kit);
  drawPointer(d, kit);
}

void readMouseMotion(Device& d, const Kit& kit, int& dx, int& dy);
int readMouseButtons(Device& d, const Kit& kit);
// What readMouseButtons gives with the left button alone down.
inline constexpr int leftButtonDown = mouseLeft;

}  // namespace kvz::ui
