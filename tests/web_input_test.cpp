// The web backend's input: the browser's keys as PC key bytes, the mouse
// as motion counts that keep the game's pointer under it, quick clicks.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/web_input.h"

namespace kvz {
namespace {

using namespace std::string_literals;

TEST(WebKeys, BrowserKeyNamesGiveThePcBytes) {
  const struct {
    const char* domKey;
    std::string bytes;
  } cases[] = {
      {"Enter", "\r"},         {"Backspace", "\b"},     {"Escape", "\x1b"},  {"Tab", "\t"},
      {"ArrowLeft", "\0\x4b"s}, {"ArrowRight", "\0\x4d"s}, {"ArrowUp", "\0\x48"s}, {"ArrowDown", "\0\x50"s},
      {"Delete", "\0\x53"s},   {"F1", "\0\x3b"s},       {"F10", "\0\x44"s},   {"F12", "\0\x86"s},
      // Typed characters by their text: ASCII as itself (the Latin keys of
      // the program's encoding), Cyrillic letters as their codes.
      {"a", "a"},              {"}", "}"},              {" ", " "},          {"Ж", "@"},
      {"ж", "`"},              {"љ", "q"},              {"Ћ", "]"},
      // Keys that give the program nothing.
      {"Shift", ""},           {"F13", ""},             {"F0", ""},          {"é", ""},
      {"Unidentified", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(web::keyBytes(c.domKey), c.bytes) << c.domKey;
}

TEST(WebKeys, OnScreenKeyboardTextGivesOneKeyPerCharacter) {
  WebInput in;
  web::typeText(in, "Шé1");
  EXPECT_EQ(web::nextKey(in), "[");
  EXPECT_EQ(web::nextKey(in), "1");
  EXPECT_EQ(web::nextKey(in), "");
}

TEST(WebPointer, TheGamesPointerLandsUnderTheMouseAndStaysThere) {
  WebInput in;
  int dx = 0, dy = 0;
  web::pointerAt(in, 300, 200);
  web::readMotion(in, dx, dy);
  EXPECT_EQ(dx, 250);  // from where the title screen puts the pointer
  EXPECT_EQ(dy, 150);
  // An arrow key moves the game's pointer away from the mouse; the next
  // motion brings it back under the mouse.
  in.keys.push_back("\0\x4d"s);
  web::nextKey(in);
  web::pointerAt(in, 305, 200);
  web::readMotion(in, dx, dy);
  EXPECT_EQ(dx, -5);
  EXPECT_EQ(dy, 0);
  // Past the edge the game stops its pointer; so does the motion, and the
  // way back is exact.
  web::pointerAt(in, 639, 479);
  web::readMotion(in, dx, dy);
  web::pointerAt(in, 620, 400);
  web::readMotion(in, dx, dy);
  EXPECT_EQ(dx, 620 - webPointerLimitX);
  EXPECT_EQ(dy, 400 - webPointerLimitY);
  // Motion while nobody reads it adds up.
  web::pointerAt(in, 10, 10);
  web::pointerAt(in, 20, 30);
  web::readMotion(in, dx, dy);
  EXPECT_EQ(dx, 20 - 620);
  EXPECT_EQ(dy, 30 - 400);
}

TEST(WebButtons, AQuickClickCountsOnceAndAnUnreadOneIsForgotten) {
  WebInput in;
  // Pressed and released between two looks: the next look sees it held,
  // once.
  web::button(in, 1, true, 1000);
  web::button(in, 1, false, 1010);
  web::passStarts(in);
  EXPECT_EQ(web::readButtons(in, 1020), 1);
  web::passStarts(in);
  EXPECT_EQ(web::readButtons(in, 1070), 0);
  // A click nobody looked at for longer than the latch is gone.
  web::button(in, 1, true, 2000);
  web::button(in, 1, false, 2010);
  EXPECT_EQ(web::readButtons(in, 2000 + webClickLatchMs + 20), 0);
  // The right button is reported while held.
  web::button(in, 2, true, 3000);
  EXPECT_EQ(web::readButtons(in, 3000), 2);
  web::button(in, 2, false, 3010);
  EXPECT_EQ(web::readButtons(in, 3010), 0);
}

}  // namespace
}  // namespace kvz
