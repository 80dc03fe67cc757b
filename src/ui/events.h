// The event readers and the software pointer. Every reader is a wait loop:
// each pass starts at the platform's wait point.
#pragma once
#include <string>

#include "platform/device.h"
#include "ui/kit.h"

namespace kvz::ui {

// Tokens of readEvent and readEntryKey.
inline const std::string tokenMis = "mis";
inline const std::string tokenEnter = "enter";
inline const std::string tokenVreme = "vreme";
inline const std::string tokenJok = "jok";
inline const std::string tokenDel = "del";

// Waits for a left click ("mis"), Enter ("enter"), the end of the question's
// time ("vreme"), another extended key ("jok") or any other key (itself).
// Arrow keys move the pointer by 10 and are returned as themselves.
std::string readEvent(Device& d, Kit& kit);
// The name field's reader: "enter" (Enter or a left click), "del"
// (Backspace or Delete), "jok", or a printable character.
std::string readEntryKey(Device& d, Kit& kit);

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

}  // namespace kvz::ui
