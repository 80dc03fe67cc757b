// The button catalogue and the drawing, pressed look and hit test of buttons
// and panels. Ids below 100 are labelled buttons, 100..199 raised boxes,
// 200 and up panels.
#pragma once
#include <span>
#include <vector>

#include "platform/device.h"
#include "texts/screen_texts.h"
#include "ui/kit.h"

namespace kvz::ui {

// The ids of the catalogue. Ids below 100 are labelled buttons, 100..199
// raised boxes, 200 and up panels; ranges of ids are searched in order.
namespace button {
enum Id : int {
  // No button: what a search that finds none returns; no button has it.
  none = 0,
  // The menu.
  menuQuiz = 1,   // KVIZOTEK: a game
  menuList = 2,   // LISTA: the ranking
  menuAbout = 3,  // REČ, DVE...
  menuEnd = 4,    // KRAJ
  // The game: the answers A, B, V, G, then DALJE, PREKID and the barefoot
  // button that ends a game.
  answerA = 11,
  answerG = 14,
  next = 15,
  breakOff = 16,
  barefoot = 17,
  aboutExit = 21,
  // The ranking screen: DA, NE, IZLAZ and the name field.
  yes = 31,
  no = 32,
  rankingExit = 33,
  nameField = 34,
  // Raised boxes: the strip over the play panel, the play panel, the two
  // opanci and the three counters beside it.
  menuStrip = 101,
  playPanel = 102,
  firstOpanak = 103,
  secondOpanak = 104,
  correctCounter = 105,
  missCounter = 106,
  timeCounter = 107,
  // Panels.
  aboutPanel = 201,
  rankingPanel = 301,
  offerPanel = 302,
};
}  // namespace button

// The column beside the play panel: the opanci, the counters, ДАЉЕ and
// ПРЕКИД, in boxes this wide.
inline constexpr int sideColumnX = 527, sideColumnWidth = 100;

// The panels the about and ranking screens draw in; the offer of a place on
// the list hangs under the list's panel. A panel's face lies panelFaceInset
// inside its box, within its dark frame.
inline constexpr ButtonBox aboutPanelBox{35, 60, 560, 311};
inline constexpr ButtonBox rankingPanelBox{117, 50, 285, 340};
inline constexpr ButtonBox offerPanelBox{rankingPanelBox.x, rankingPanelBox.y + rankingPanelBox.h, rankingPanelBox.w,
                                         63};
inline constexpr int panelFaceInset = 7;
// The ranking screen's row of buttons, the name field first: the list's rows
// and its messages start at the name field's left edge.
inline constexpr int nameFieldX = 130;
inline constexpr int rankingButtonsY = 420;

// A button's label is drawn in this colour with a veil over it while the
// button cannot be pressed; in this one while it can.
inline constexpr int labelInactive = colour::blue;
inline constexpr int labelActive = colour::black;

// Fills kit.buttonBox (and the label for ids below 100) from the catalogue;
// an unknown id changes only the height (22).
void lookupButton(Kit& kit, int id);
void drawButton(Device& d, Kit& kit, int id, int labelColour, int faceColour);
// Draws the button pushed in and waits until the left button is let go.
void showButtonPressed(Device& d, Kit& kit, int id);
// Waits until the left button is no longer held alone, redrawing the
// pointer after a tick.
void waitForRelease(Device& d, Kit& kit);
// How far off every button a finger's tap may land and still press the
// nearest one, in picture pixels.
inline constexpr int tapReach = 6;

struct HitTarget {
  int id;
  Rect box;
};
// The first target whose box strictly contains p; for a tap, failing that,
// the one nearest to it within tapReach when no other is as near. noId when
// there is none.
int hitTarget(const std::vector<HitTarget>& targets, Point p, bool tap, int noId);
// The first id of firstId..lastId whose box strictly contains the pointer
// (after a tap, or the nearest, as hitTarget finds it), button::none when
// none does.
int findButtonAtPointer(Kit& kit, int firstId, int lastId);
// A key that presses a button wherever the pointer is: the key's byte, or
// enterKey for Enter.
struct ButtonKey {
  char key;
  int id;
};
inline constexpr char enterKey = '\r';
struct Event;
// The button a key of keys presses, button::none when the event is none of them.
int buttonForKey(const Event& e, std::span<const ButtonKey> keys);
// Reads events until a click or Enter finds one of firstId..lastId under the
// pointer, or one of keys is pressed, and returns its id; the button is not
// yet shown pressed. Tab and Shift+Tab visit firstId..lastId.
int waitForButton(Device& d, Kit& kit, int firstId, int lastId, std::span<const ButtonKey> keys = {});

}  // namespace kvz::ui
