// The button catalogue and the drawing, pressed look and hit test of buttons
// and panels. Ids below 100 are labelled buttons, 100..199 raised boxes,
// 200 and up panels.
#pragma once
#include "platform/device.h"
#include "ui/kit.h"

namespace kvz::ui {

// Fills kit.buttonBox (and the label for ids below 100) from the catalogue;
// an unknown id changes only the height (22).
void lookupButton(Kit& kit, int id);
void drawButton(Device& d, Kit& kit, int id, int labelColour, int faceColour);
// Draws the button pushed in and waits until the left button is let go.
void showButtonPressed(Device& d, Kit& kit, int id);
// Waits until the left button is no longer held alone, redrawing the
// pointer after a tick.
void waitForRelease(Device& d, Kit& kit);
// The first id of firstId..lastId whose box strictly contains the pointer,
// lastId + 1 when none does.
int findButtonAtPointer(Kit& kit, int firstId, int lastId);

}  // namespace kvz::ui
