// The runner's script language.
#include <gtest/gtest.h>

#include "platform/headless/script.h"

namespace kvz::headless {
namespace {

TEST(Script, SetUpAndCommandsAreRead) {
  const ParseResult r = parseScript(
      "# a comment\r\nclock 23:59:59.50\ndate 06-28\nnomouse\n\n  key enter\nkey f11\nkey S\ntype a b\n"
      "move -500 20\nwait 1500\nclick\nshot x.png\nsounds s.txt\nclose\n",
      "t");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.script.clockCentiseconds, 8639950);
  EXPECT_EQ(r.script.month, 6);
  EXPECT_EQ(r.script.day, 28);
  EXPECT_TRUE(r.script.noMouse);
  EXPECT_FALSE(r.script.noVga);
  const auto& c = r.script.commands;
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[0].keyBytes, "\r");
  EXPECT_EQ(c[1].keyBytes, std::string("\0\x85", 2));
  EXPECT_EQ(c[2].keyBytes, "S");
  EXPECT_EQ(c[3].keyBytes, "a");
  EXPECT_EQ(c[4].keyBytes, " ");
  EXPECT_EQ(c[5].keyBytes, "b");
  EXPECT_EQ(c[6].op, Op::move);
  EXPECT_EQ(c[6].dx, -500);
  EXPECT_EQ(c[7].ms, 1500);
  EXPECT_EQ(c[8].op, Op::click);
  EXPECT_EQ(c[9].file, "x.png");
  EXPECT_EQ(c[10].op, Op::sounds);
  EXPECT_EQ(c[11].op, Op::close);
}

TEST(Script, KeyNamesGiveThePcKeyboardBytes) {
  const std::pair<const char*, std::string> table[] = {
      {"enter", "\r"},
      {"esc", "\x1b"},
      {"tab", "\t"},
      {"backspace", "\b"},
      {"space", " "},
      {"delete", std::string("\0\x53", 2)},
      {"left", std::string("\0\x4b", 2)},
      {"right", std::string("\0\x4d", 2)},
      {"up", std::string("\0\x48", 2)},
      {"down", std::string("\0\x50", 2)},
      {"home", std::string("\0\x47", 2)},
      {"end", std::string("\0\x4f", 2)},
      {"pgup", std::string("\0\x49", 2)},
      {"pgdn", std::string("\0\x51", 2)},
      {"ins", std::string("\0\x52", 2)},
      {"f1", std::string("\0\x3b", 2)},
      {"f10", std::string("\0\x44", 2)},
      {"f12", std::string("\0\x86", 2)},
      {"~", "~"},
  };
  for (const auto& [name, expected] : table) {
    const ParseResult r = parseScript(std::string("key ") + name + "\n", "t");
    ASSERT_EQ(r.error, "") << name;
    EXPECT_EQ(r.script.commands.at(0).keyBytes, expected) << name;
  }
}

// Shift+Tab, keys typed on a Latin layout and a paste: commands of their own.
TEST(Script, ShiftTabLatinTypingAndPaste) {
  const ParseResult r = parseScript("shifttab\ntypelatin ž a\npaste Љуба  x\n", "t");
  ASSERT_EQ(r.error, "");
  const auto& c = r.script.commands;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].keyBytes, std::string("\0\x0f", 2));
  EXPECT_EQ(c[1].keyBytes, "`");
  EXPECT_EQ(c[1].keySource, TypedKey::Source::latinLetter);
  EXPECT_EQ(c[2].keySource, TypedKey::Source::key);  // the blank
  EXPECT_EQ(c[3].keyBytes, "a");
  EXPECT_EQ(c[4].keyBytes, "Љуба  x");
  EXPECT_EQ(c[4].keySource, TypedKey::Source::paste);
  const std::pair<const char*, const char*> bad[] = {
      {"shifttab 2\n", "s:1: shifttab takes no argument"},
      {"typelatin жа\n", "s:1: typelatin text holds a character a Latin layout does not type"},
      {"typelatin\n", "s:1: typelatin needs a text after one blank"},
      {"paste\n", "s:1: paste needs a text after one blank"},
      {"paste \xff\n", "s:1: paste text is not UTF-8"},
  };
  for (const auto& [script, message] : bad) EXPECT_EQ(parseScript(script, "s").error, message) << script;
}

TEST(Script, BadScriptsNameTheirLine) {
  const std::pair<const char*, const char*> table[] = {
      {"jump\n", "s:1: unknown command 'jump'"},
      {"key enter\nclock 10:00:00.00\n", "s:2: set-up command 'clock' after other commands"},
      {"nomouse\nnomouse\n", "s:2: nomouse given twice"},
      {"date 01-01\ndate 02-02\n", "s:2: date given twice"},
      {"clock 24:00:00.00\n", "s:1: clock needs a time HH:MM:SS.CC"},
      {"clock 10:00:00\n", "s:1: clock needs a time HH:MM:SS.CC"},
      {"clock 10:00:00.000\n", "s:1: clock needs a time HH:MM:SS.CC"},
      {"clock 10:00.00:00\n", "s:1: clock needs a time HH:MM:SS.CC"},
      {"clock 1a:00:00.00\n", "s:1: clock needs a time HH:MM:SS.CC"},
      {"clock 10:60:00.00\n", "s:1: clock needs a time HH:MM:SS.CC"},
      {"clock 10:00:60.00\n", "s:1: clock needs a time HH:MM:SS.CC"},
      {"date 13-01\n", "s:1: date needs a date MM-DD"},
      {"date 00-10\n", "s:1: date needs a date MM-DD"},
      {"date 12-32\n", "s:1: date needs a date MM-DD"},
      {"date 12/31\n", "s:1: date needs a date MM-DD"},
      {"type \n", "s:1: type needs a text after one blank"},
      {"\n\nwait 0\n", "s:3: wait must be 1 to 86400000 ms"},
      {"wait 86400001\n", "s:1: wait must be 1 to 86400000 ms"},
      {"wait soon\n", "s:1: wait needs a number of milliseconds"},
      {"key\n", "s:1: key needs one key name"},
      {"key f13\n", "s:1: unknown key 'f13'"},
      {"type \xd0\x96\n", "s:1: type text holds a character other than printable ASCII"},
      {"type\n", "s:1: type needs a text after one blank"},
      {"move 1\n", "s:1: move needs two whole numbers DX DY"},
      {"move 1 x\n", "s:1: move needs two whole numbers DX DY"},
      {"click now\n", "s:1: click takes no argument"},
      {"shot\n", "s:1: shot needs one file name"},
  };
  for (const auto& [script, message] : table) EXPECT_EQ(parseScript(script, "s").error, message) << script;
}

}  // namespace
}  // namespace kvz::headless
