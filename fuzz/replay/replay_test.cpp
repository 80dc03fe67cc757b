// Feeds every saved input of every fuzz target to its reader: the seeds in
// fuzz/corpus/<target>/ and each crash ever found, kept in
// fuzz/regressions/<target>/. A reader that crashes, or whose result is not
// sane (the target aborts), fails its file's test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay_targets.h"

#define X(name) extern "C" int kvz_fuzz_##name(const uint8_t* data, size_t size);
KVZ_FUZZ_TARGETS(X)
#undef X

namespace {
namespace fs = std::filesystem;

struct Target {
  std::string name;
  int (*entry)(const uint8_t*, size_t);
};

const std::vector<Target>& targets() {
#define X(name) {#name, kvz_fuzz_##name},
  static const std::vector<Target> all{KVZ_FUZZ_TARGETS(X)};
#undef X
  return all;
}

struct SavedInput {
  std::string target;
  fs::path file;
  std::string testName;
};

std::string identifier(const std::string& text) {
  std::string out;
  for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

std::vector<SavedInput> savedInputs() {
  std::vector<SavedInput> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    for (const Target& t : targets()) {
      const fs::path dir = fs::path(KVZ_FUZZ_DIR) / kind / t.name;
      std::error_code ec;
      if (!fs::is_directory(dir, ec)) continue;
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& f : files)
        inputs.push_back({t.name, f, identifier(std::string(kind) + "_" + t.name + "_" + f.filename().string())});
    }
  }
  return inputs;
}

void PrintTo(const SavedInput& input, std::ostream* os) { *os << input.file.string(); }

class SavedInputTest : public testing::TestWithParam<SavedInput> {};

TEST_P(SavedInputTest, ReaderEndsSanely) {
  const SavedInput& input = GetParam();
  std::ifstream in(input.file, std::ios::binary);
  ASSERT_TRUE(in) << input.file;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto t =
      std::find_if(targets().begin(), targets().end(), [&](const Target& x) { return x.name == input.target; });
  ASSERT_NE(t, targets().end());
  EXPECT_EQ(t->entry(bytes.data(), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Saved, SavedInputTest, testing::ValuesIn(savedInputs()),
                         [](const testing::TestParamInfo<SavedInput>& info) { return info.param.testName; });

// Saved inputs are only replayed when their folder names a target.
TEST(SavedInputFolders, NameTargets) {
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(KVZ_FUZZ_DIR) / kind;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_directory()) continue;
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(std::any_of(targets().begin(), targets().end(), [&](const Target& t) { return t.name == name; }))
          << entry.path() << " names no fuzz target";
    }
  }
}

}  // namespace
