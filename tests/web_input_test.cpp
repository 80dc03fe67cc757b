// The web backend's input: the browser's keys as PC key bytes, the mouse
// as motion counts that keep the game's pointer under it, quick clicks.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"
#include "platform/web/web_input.h"

namespace kvz {
namespace {

using namespace std::string_literals;

TEST(WebKeys, BrowserKeyNamesGiveThePcBytes) {
  const struct {
    const char* domKey;
    std::string bytes;
  } cases[] = {
      {"Enter", "\r"},
      {"Backspace", "\b"},
      {"Escape", "\x1b"},
      {"Tab", "\t"},
      {"Shift+Tab", "\0\x0f"s},
      {"ArrowLeft", "\0\x4b"s},
      {"ArrowRight", "\0\x4d"s},
      {"ArrowUp", "\0\x48"s},
      {"ArrowDown", "\0\x50"s},
      {"Delete", "\0\x53"s},
      {"F1", "\0\x3b"s},
      {"F10", "\0\x44"s},
      {"F12", "\0\x86"s},
      // Typed characters by their text: ASCII as itself (the Latin keys of
      // the program's encoding), Cyrillic letters as their codes.
      {"a", "a"},
      {"}", "}"},
      {" ", " "},
      {"Ж", "@"},
      {"ж", "`"},
      {"љ", "q"},
      {"Ћ", "]"},
      // Serbian Latin letters a Latin layout has beyond ASCII.
      {"č", "~"},
      {"Đ", "\\"},
      // Keys that give the program nothing.
      {"Shift", ""},
      {"F13", ""},
      {"F0", ""},
      {"é", ""},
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

// Letters of a Latin layout are marked so (the name field joins lj, nj, dž);
// Cyrillic letters, the blank and named keys are not. A paste is one key of
// its own, which the plain reader passes over.
TEST(WebKeys, LatinLettersAreMarkedAndAPasteIsHandedOnWhole) {
  WebInput in;
  for (const char* key : {"l", "ž", "л", " ", "Enter"}) web::keyDown(in, key);
  web::paste(in, "Љуба x");
  web::keyDown(in, "j");
  using Source = TypedKey::Source;
  const std::pair<std::string, Source> expected[] = {{"l", Source::latinLetter}, {"`", Source::latinLetter},
                                                     {"l", Source::key},         {" ", Source::key},
                                                     {"\r", Source::key},        {"Љуба x", Source::paste}};
  for (const auto& [bytes, source] : expected) {
    const TypedKey k = web::nextTypedKey(in);
    EXPECT_EQ(k.bytes, bytes);
    EXPECT_EQ(k.source, source) << bytes;
  }
  web::paste(in, "abc");
  web::keyDown(in, "n");
  EXPECT_EQ(web::nextKey(in), "j");
  EXPECT_EQ(web::nextKey(in), "n") << "the paste is passed over";
}

// The browser tells of no key's release: after a key is read the next pass
// must not sleep, or a button pushed in by a key would wait for more input
// before it comes up (the first Space after a verdict seemed lost so).
TEST(WebKeys, APassAfterAKeyWasReadDoesNotSleep) {
  WebInput in;
  EXPECT_FALSE(web::passStarts(in));
  web::keyDown(in, " ");
  EXPECT_FALSE(web::passStarts(in)) << "not yet read";
  EXPECT_EQ(web::nextKey(in), " ");
  EXPECT_TRUE(web::passStarts(in));
  EXPECT_FALSE(web::passStarts(in));
}

TEST(WebPointer, TheMotionIsTheWayFromWhereThePointerIsDrawnToTheMouse) {
  WebInput in;
  int dx = 1, dy = 1;
  web::pointerPlaced(in, 50, 50);
  web::readMotion(in, dx, dy);
  EXPECT_EQ(dx, 0);  // no mouse yet: the pointer stays
  EXPECT_EQ(dy, 0);
  web::pointerAt(in, 10, 10);
  web::pointerAt(in, 300, 200);
  web::readMotion(in, dx, dy);
  EXPECT_EQ(dx, 250);
  EXPECT_EQ(dy, 150);
  web::pointerPlaced(in, 300, 200);
  // The arrow keys moved the pointer; it stays there until the mouse moves,
  // then goes the whole way back under it.
  web::pointerPlaced(in, 310, 200);
  web::readMotion(in, dx, dy);
  EXPECT_EQ(dx, 0);
  web::pointerAt(in, 305, 200);
  web::readMotion(in, dx, dy);
  EXPECT_EQ(dx, -5);
  EXPECT_EQ(dy, 0);
  web::pointerPlaced(in, 305, 200);
  // Beyond the picture the mouse is held to its edge; the game keeps its
  // pointer inside, and the way back is measured from where it really is.
  web::pointerAt(in, 900, -40);
  web::readMotion(in, dx, dy);
  EXPECT_EQ(dx, screenWidth - 1 - 305);
  EXPECT_EQ(dy, -200);
  web::pointerPlaced(in, 627, 0);
  web::pointerAt(in, 620, 30);
  web::readMotion(in, dx, dy);
  EXPECT_EQ(dx, -7);
  EXPECT_EQ(dy, 30);
}

TEST(WebButtons, AQuickClickCountsOnceAndAnUnreadOneIsForgotten) {
  WebInput in;
  // Pressed and released between two looks: the next look sees it held,
  // once.
  web::button(in, 1, true, 1000);
  web::button(in, 1, false, 1010);
  EXPECT_FALSE(web::passStarts(in));
  EXPECT_EQ(web::readButtons(in, 1020), 1);
  EXPECT_TRUE(web::passStarts(in));  // the release is there to be seen at once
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
