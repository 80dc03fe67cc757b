// The command line of the game and of the runner, through the binaries:
// --help, --version, wrong command lines, the directory options, a script
// named like an option, and the game without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/session.h"

namespace kvz::test {
namespace {
namespace fs = std::filesystem;

const char* const shippedFiles[] = {"C14.FNT", "PITANJA.DAT", "OPANAK.IMG", "MERAC.IMG"};
// From the title screen: the end button, then past the closing screen.
const std::string endButtonScript = "move 290 -25\nclick\nwait 2100\nkey enter\n";

struct Binary {
  std::string path, name;
};
std::vector<Binary> binaries() {
  std::vector<Binary> list{{KVZ_HEADLESS_BINARY, "kvizotek-headless"}};
#ifdef KVZ_GAME_BINARY
  list.push_back({KVZ_GAME_BINARY, "kvizotek"});
#endif
  return list;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLine, HelpVersionAndWrongCommandLinesOfBothPrograms) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;  // what standard output starts with ("" for nothing)
    std::string err;  // a part of standard error ("" for nothing at all)
  };
  for (const Binary& b : binaries()) {
    SCOPED_TRACE(b.name);
    const Case cases[] = {
        {{"--help"}, 0, "Usage: " + b.name + " [OPTION]...", ""},
        {{"--version"}, 0, b.name + " 1.0.0\n", ""},
        // --help wins over what else is wrong with the line but an unknown option.
        {{"--data-dir=d", "--help", "--version"}, 0, "Usage: " + b.name, ""},
        {{"--bogus"}, 2, "", b.name + ": unknown option '--bogus'\nUsage: " + b.name},
        {{"-h"}, 2, "", "unknown option '-h'"},
        {{"--help=yes"}, 2, "", "no value may follow '--help'"},
        {{"--data-dir"}, 2, "", "a directory must follow '--data-dir'"},
        {{"--list-dir="}, 2, "", "a directory must follow '--list-dir'"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.arguments.front());
      DataDir dir;
      const BinaryRun run = runBinary(dir, b.path, c.arguments);
      EXPECT_EQ(run.status, c.status);
      if (c.out.empty()) {
        EXPECT_EQ(run.out, "");
      } else {
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
      }
      if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
      } else {
        EXPECT_TRUE(contains(run.err, c.err)) << run.err;
      }
      // Nothing ran: no list was written.
      EXPECT_FALSE(fs::exists(dir.file("lista.dat")));
    }
  }
}

TEST(CommandLine, TheRunnerTakesExactlyOneScript) {
  DataDir dir;
  dir.write("a.script", endButtonScript);
  const BinaryRun none = runBinary(dir, KVZ_HEADLESS_BINARY, {});
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(contains(none.err, "no SCRIPT given")) << none.err;
  const BinaryRun two = runBinary(dir, KVZ_HEADLESS_BINARY, {"a.script", "b.script"});
  EXPECT_EQ(two.status, 2);
  EXPECT_TRUE(contains(two.err, "one argument too many: 'b.script'")) << two.err;
  // "-" is a file name like any other.
  const BinaryRun dash = runBinary(dir, KVZ_HEADLESS_BINARY, {"-"});
  EXPECT_EQ(dash.status, 2);
  EXPECT_TRUE(contains(dash.err, "-: cannot read the script")) << dash.err;
  EXPECT_FALSE(fs::exists(dir.file("lista.dat")));
}

TEST(CommandLine, AScriptNamedLikeAnOptionRunsAfterTheDoubleDash) {
  for (const std::string name : {"--help", "-x", "--"}) {
    SCOPED_TRACE(name);
    DataDir dir;
    dir.write(name, endButtonScript);
    const BinaryRun run = runBinary(dir, KVZ_HEADLESS_BINARY, {"--", name});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir.file("lista.dat")));
  }
  // Without "--" an option stays an option, and the runner says how to run
  // the script of that name.
  DataDir dir;
  dir.write("-x", endButtonScript);
  const BinaryRun run = runBinary(dir, KVZ_HEADLESS_BINARY, {"-x"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(contains(run.err, "to run a script of that name, write: kvizotek-headless -- -x")) << run.err;
  EXPECT_FALSE(fs::exists(dir.file("lista.dat")));
}

TEST(CommandLine, DirectoryOptionsMoveTheDataAndTheListButNotTheScriptsFiles) {
  DataDir data, list, work;
  for (const char* name : shippedFiles) {
    list.remove(name);
    work.remove(name);
  }
  work.write("game.script", "shot title.png\n" + endButtonScript);
  // Options after the script count as well as before it.
  const BinaryRun run =
      runBinary(work, KVZ_HEADLESS_BINARY, {"--data-dir", data.path(), "game.script", "--list-dir=" + list.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(work.file("title.png")));
  EXPECT_TRUE(fs::exists(list.file("lista.dat")));
  EXPECT_FALSE(fs::exists(work.file("lista.dat")));
  EXPECT_FALSE(fs::exists(data.file("lista.dat")));

  // The data files are looked for only in the directory named.
  const BinaryRun missing =
      runBinary(data, KVZ_HEADLESS_BINARY, {"--data-dir=" + work.path(), work.file("game.script")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "\nGreska prilikom ucitavanja fajla C14.FNT\n");
}

#ifdef KVZ_GAME_BINARY
TEST(CommandLine, TheGameWithoutADisplaySaysSoAndEnds) {
  DataDir dir;
  const BinaryRun run = runBinary(dir, KVZ_GAME_BINARY, {}, 0, true);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.err, "kvizotek: there is no display to show the game on")) << run.err;
  EXPECT_EQ(run.out, "\nSamo VGA!\n");
  EXPECT_FALSE(fs::exists(dir.file("lista.dat")));
}
#endif

}  // namespace
}  // namespace kvz::test
