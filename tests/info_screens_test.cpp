// The about screen opened from the menu and the closing screen at the end.
#include <gtest/gtest.h>

#include "screens/about.h"
#include "support/session.h"
#include "ui/buttons.h"
#include "ui/font.h"
#include "formats/paragraph_lines.h"

namespace kvz::test {
namespace {

// The paragraphs of the about text in order, blank lines and the end marker included.
std::vector<std::string> aboutParagraphs() {
  std::vector<std::string> paragraphs(1);
  for (std::string_view item : screens::aboutText) {
    if (item == "*")
      paragraphs.emplace_back();
    else
      paragraphs.back() += item;
  }
  if (paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

// From the title screen's start position to the information button.
const char* const openAbout = "move 180 -25\nclick";

bool allOf(const std::vector<std::string>& rows, char colour) {
  for (const std::string& row : rows)
    if (row.find_first_not_of(colour) != std::string::npos) return false;
  return true;
}

TEST(About, TextLinesLandWhereTheLayoutPutsThem) {
  Session s;
  s.run(openAbout);
  const std::vector<std::string> p = aboutParagraphs();
  ASSERT_EQ(p.size(), 11u);
  EXPECT_EQ(p[0], bytes("Јесте ли сигурни да знате шта не знате о Србији, Србима, о српској култури и историји, о "
                        "српском језику? КВИЗОТЕК вам нуди одговор на то питање, а може вам помоћи и да стекнете "
                        "нека нова сазнања."));
  EXPECT_EQ(p[4], bytes("Аутори са захвалношћу очекују примедбе и сугестије које би могле бити од користи за следећу "
                        "верзију КВИЗОТЕКА, а уједно се захваљују многим пријатељима који су им помогли око "
                        "прикупљања података и тако допринели напорима да програм угледа светлост дана."));
  EXPECT_EQ(p[6], std::string(45, '\xc4'));
  EXPECT_EQ(p[7], bytes("КВИЗОТЕК, верзија 1.0, јул 1996."));
  for (size_t blank : {1, 3, 5}) EXPECT_EQ(p[blank], "#");
  EXPECT_EQ(p[10], "##");

  const struct {
    size_t paragraph, lines;
    int y;
  } layout[] = {{0, 3, 75}, {2, 5, 134}, {4, 4, 223}, {6, 1, 297}, {7, 1, 312}, {8, 1, 327}, {9, 1, 342}};
  for (const auto& l : layout) {
    const std::vector<std::string> lines = splitParagraphLines(p[l.paragraph], 69);
    ASSERT_EQ(lines.size(), l.lines) << "paragraph " << l.paragraph + 1;
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_TRUE(showsText(s.screen(), s.kit(), lines[i], 50, l.y + 15 * static_cast<int>(i), 0, 7))
          << "paragraph " << l.paragraph + 1 << " line " << i + 1;
  }
  // Nothing is printed below the last line, which ends left of the exit button.
  EXPECT_TRUE(allOf(region(s.screen(), 50, 357, 515, 363), '7'));
  EXPECT_LT(50 + ui::textWidth(s.kit().fontImage, p[9]), 520);
  EXPECT_TRUE(allOf(region(s.screen(), 520, 338, 520, 358), '0')) << "the exit button's edge is overdrawn";
}

TEST(About, OnlyTheExitButtonLeavesAndTheScreenComesBackTheSame) {
  Session s;
  s.run(openAbout);
  const Screen first = s.screen();
  ASSERT_EQ(first.at(36, 60), 8);  // the panel's edge
  // A click away from the exit button and keys of no use change nothing.
  s.run("move 0 100\nclick\nmove 0 -100\nkey a\nkey 1");
  EXPECT_EQ(s.screen().pixels, first.pixels);
  s.run("move 320 321\nkey enter\nmove 0 0");  // on the exit button (550, 346)
  EXPECT_EQ(s.screen().at(36, 60), 7) << "the about screen is still shown";
  s.run("move -320 -321\nclick");
  EXPECT_EQ(s.screen().pixels, first.pixels);
}

// The exit is the one way on: Enter, Space and Escape press it wherever the
// pointer is; Tab puts the pointer on it.
TEST(About, EnterSpaceOrEscapeLeaveFromAnywhereAndTabFindsTheExit) {
  for (const char* key : {"enter", "space", "esc"}) {
    SCOPED_TRACE(key);
    Session s;
    s.run(openAbout);
    s.run(std::string("key ") + key + "\nwait 10");
    EXPECT_EQ(s.screen().at(36, 60), 7) << "the about screen is still shown";
  }
  Session s;
  s.run(openAbout);
  s.run("key tab\nwait 10");
  EXPECT_EQ(ui::findButtonAtPointer(s.kit(), ui::button::aboutExit, ui::button::aboutExit), ui::button::aboutExit);
}

// Reaches the closing screen with the keyboard alone, so that it works with
// and without a mouse; returns at the pause's first pass.
void endProgram(Session& s) {
  std::string keys;
  for (int i = 0; i < 27; ++i) keys += "key right\n";
  keys += "key up\nkey up\nkey up\nkey enter\nmove 0 0";
  s.run(keys);
}

TEST(Closing, PictureShowsTheAdvertisementWithoutThePointer) {
  Session s;
  endProgram(s);
  s.run("move 200 100");  // the frozen pointer stays hidden
  ASSERT_FALSE(s.ended());
  const Screen& sc = s.screen();
  // Outside the blue box everything is cleared, where the pointer was too.
  EXPECT_TRUE(allOf(region(sc, 0, 0, 639, 49), '0'));
  EXPECT_TRUE(allOf(region(sc, 0, 209, 639, 479), '0'));
  EXPECT_TRUE(allOf(region(sc, 0, 50, 99, 208), '0'));
  EXPECT_TRUE(allOf(region(sc, 501, 50, 639, 208), '0'));
  const Kit& k = s.kit();
  EXPECT_TRUE(showsText(sc, k, bytes("Ако играте лото, не"), 210, 70, 15, 1));
  EXPECT_TRUE(showsText(sc, k, bytes("играјте без рачунара!"), 207, 85, 15, 1));
  EXPECT_EQ(region(sc, 199, 113, 201, 113)[0], "144");
  EXPECT_EQ(region(sc, 372, 129, 374, 129)[0], "441");
  // The product's name as the maker spells it, a lone M without its right half.
  EXPECT_TRUE(showsText(sc, k, "Z E N I T   K O M\x8d B", 207, 115, 14, 4));
  EXPECT_TRUE(showsText(sc, k, bytes("Врхунски програм за израду лото система"), 140, 145, 15, 1));
  EXPECT_FALSE(allOf(region(sc, 153, 170, 495, 183), '1')) << "no contact line";
  EXPECT_TRUE(allOf(region(sc, 106, 185, 494, 202), '1')) << "the contact line wraps";
  // The double yellow frame inside the blue box.
  EXPECT_EQ(region(sc, 100, 130, 106, 130)[0], "11e1e11");
  EXPECT_EQ(region(sc, 494, 130, 500, 130)[0], "11e1e11");
  for (int x : {110, 300, 490}) {
    EXPECT_EQ(region(sc, x, 50, x, 56), (std::vector<std::string>{"1", "1", "e", "1", "e", "1", "1"})) << x;
    EXPECT_EQ(region(sc, x, 202, x, 208), (std::vector<std::string>{"1", "1", "e", "1", "e", "1", "1"})) << x;
  }
}

TEST(Closing, AKeyOrTheLeftButtonFromThePauseEndsItOnceThePauseIsOver) {
  const struct {
    const char* setup;
    const char* duringPause;
  } cases[] = {
      {"", "key a"},
      {"", "press"},
      {"nomouse", "key space"},
      {"clock 23:59:59.50", "key a"},  // the pause passes midnight
      {"clock 23:59:58.00", "press"},  // and ends on it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setup) + " / " + c.duringPause);
    Session s(c.setup);
    endProgram(s);
    s.run(c.duringPause);
    s.run("wait 1990");
    EXPECT_FALSE(s.ended()) << "the pause was cut short";
    s.run("wait 20");
    EXPECT_TRUE(s.ended());
    EXPECT_EQ(s.status(), 0);
  }
}

TEST(Closing, BothButtonsOrAButtonWithoutAMouseDoNotEndIt) {
  const struct {
    const char* setup;
    const char* held;
    const char* ender;
  } cases[] = {
      {"", "press\nrpress", "rrelease"},  // left alone then ends it
      {"nomouse", "press", "key enter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setup);
    Session s(c.setup);
    endProgram(s);
    s.run(c.held);
    s.run("wait 5000");
    EXPECT_FALSE(s.ended());
    s.run(c.ender);
    EXPECT_TRUE(s.ended());
  }
}

}  // namespace
}  // namespace kvz::test
