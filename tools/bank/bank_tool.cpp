#include "bank_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <unistd.h>

#include "bank_check.h"
#include "bank_format.h"
#include "bank_lint.h"
#include "file_io.h"
#include "formats/encoding.h"

namespace kvz::bank {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view toolName = "kvizotek-bank";

constexpr std::string_view usageText =
    "usage:\n"
    "  kvizotek-bank build --font C14.FNT --out PITANJA.DAT --length-header FILE.h\n"
    "                      [--min-sizes a,b,c,d,e,f|game] [--require-reviewed] SOURCES...\n"
    "  kvizotek-bank check [--font C14.FNT] [--min-sizes a,b,c,d,e,f|game] [--require-reviewed] FILES...\n"
    "  kvizotek-bank decompile PITANJA.DAT OUTDIR\n"
    "  kvizotek-bank stats FILES...\n"
    "  kvizotek-bank provisional OUTDIR\n"
    "FILES are UTF-8 question sources (grupaN.txt) or a bank (*.DAT).\n"
    "--require-reviewed: a pair of questions that spoil each other and carry no\n"
    "review mark fails, as does a mark that names no such pair.\n"
    "decompile keeps the review marks of the sources it replaces in OUTDIR.\n";

// Group sizes of the provisional bank: what the game needs for one cycle.
constexpr MinSizes provisionalSizes = gameMinSizes;

struct Options {
  std::optional<std::string> font;
  std::optional<std::string> out;
  std::optional<std::string> lengthHeader;
  MinSizes minSizes = defaultMinSizes;
  bool requireReviewed = false;
  std::vector<std::string> files;
};

int usageError(std::ostream& err, std::string_view message) {
  err << toolName << ": " << message << "\n" << usageText;
  return 2;
}

// "game" stands for the sizes the game itself needs.
std::optional<MinSizes> parseMinSizes(std::string_view text) {
  if (text == "game") return gameMinSizes;
  MinSizes sizes{};
  size_t count = 0;
  size_t pos = 0;
  while (true) {
    size_t comma = text.find(',', pos);
    std::string_view item = text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    if (item.empty() || item.size() > 4 || count == sizes.size()) return std::nullopt;
    int value = 0;
    for (char c : item) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    sizes[count++] = value;
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  if (count != sizes.size()) return std::nullopt;
  return sizes;
}

// Parses the options that the subcommand allows; everything else is a file.
std::optional<Options> parseOptions(std::span<const std::string> args, std::initializer_list<std::string_view> allowed,
                                    std::ostream& err, int& status) {
  Options o;
  auto isAllowed = [&](std::string_view flag) {
    return std::find(allowed.begin(), allowed.end(), flag) != allowed.end();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!a.starts_with("--")) {
      o.files.push_back(a);
      continue;
    }
    if (a == "--require-reviewed" && isAllowed(a)) {
      o.requireReviewed = true;
      continue;
    }
    if (!isAllowed(a) || i + 1 >= args.size()) {
      status = usageError(err, isAllowed(a) ? "option " + a + " needs a value" : "unknown option " + a);
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (a == "--font") {
      o.font = value;
    } else if (a == "--out") {
      o.out = value;
    } else if (a == "--length-header") {
      o.lengthHeader = value;
    } else if (a == "--min-sizes") {
      auto sizes = parseMinSizes(value);
      if (!sizes) {
        status = usageError(err, "--min-sizes takes six whole numbers separated by commas");
        return std::nullopt;
      }
      o.minSizes = *sizes;
    }
  }
  return o;
}

std::optional<std::string> readFile(const std::string& path, Diagnostics& problems) {
  std::string error;
  auto content = toolio::readFile(path, error);
  if (!content) problems.push_back({path, 0, error.substr(path.size() + 2)});
  return content;
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::ostream& err) {
  const std::string error = toolio::writeFileAtomically(path.string(), bytes);
  if (!error.empty()) err << error << "\n";
  return error.empty();
}

bool isBankFile(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".dat";
}

struct BankInput {
  std::string file;
  size_t fileBytes = 0;
  BankContents contents;
};

struct Inputs {
  std::vector<Group> sources;
  std::vector<BankInput> banks;
};

// Reads every file; problems of reading and of the layout go to problems.
Inputs loadInputs(const std::vector<std::string>& files, Diagnostics& problems) {
  Inputs inputs;
  for (const std::string& file : files) {
    auto content = readFile(file, problems);
    if (!content) continue;
    if (isBankFile(file))
      inputs.banks.push_back({file, content->size(), readBank(file, *content, problems)});
    else
      inputs.sources.push_back(parseSource(file, *content, problems));
  }
  return inputs;
}

std::optional<WidthTable> loadWidths(const std::string& fontPath, Diagnostics& problems) {
  auto content = readFile(fontPath, problems);
  if (!content) return std::nullopt;
  return widthsFromFont(fontPath, *content, problems);
}

// Every content check over all inputs together (layout problems were
// reported while loading).
void checkInputs(const Inputs& inputs, const WidthTable* widths, const Options& o, Diagnostics& problems) {
  const MinSizes& minSizes = o.minSizes;
  std::vector<const Group*> all;
  std::map<int, const Group*> sourceOfGroup;
  size_t sourceRecords = 0;
  for (const Group& g : inputs.sources) {
    checkQuestions(g, widths, problems);
    lintGroup(g, problems);
    checkGroupSize(g, minSizes, problems);
    sourceRecords += g.questions.size();
    if (g.number > 0) {
      auto [it, inserted] = sourceOfGroup.emplace(g.number, &g);
      if (!inserted)
        problems.push_back({g.file, 1, "group " + std::to_string(g.number) + " is also in " + it->second->file});
    }
    all.push_back(&g);
  }
  // The sources alone: a bank holds no review marks.
  lintSpoilers(all, o.requireReviewed, problems);
  if (sourceRecords > maxRecords && !inputs.sources.empty())
    problems.push_back({inputs.sources.back().file, 0,
                        "the sources hold " + std::to_string(sourceRecords) + " questions; the game holds at most " +
                            std::to_string(maxRecords)});
  std::vector<Group> leftovers;
  leftovers.reserve(inputs.banks.size());
  for (const BankInput& b : inputs.banks) {
    checkBankLimits(b.contents, b.file, problems);
    for (const Group& g : b.contents.groups) {
      checkQuestions(g, widths, problems);
      checkGroupSize(g, minSizes, problems);
      all.push_back(&g);
    }
    Group& rest = leftovers.emplace_back();
    rest.file = b.file;
    rest.questions = b.contents.leftover;
    checkQuestions(rest, widths, problems);
    all.push_back(&rest);
  }
  checkDuplicates(all, problems);
}

size_t errorCount(const Diagnostics& problems) {
  return static_cast<size_t>(
      std::count_if(problems.begin(), problems.end(), [](const Diagnostic& d) { return !d.warning; }));
}

// Prints the problems file by file (in the order the files first appear),
// each file's in line order, warnings among them.
void printProblems(Diagnostics problems, std::ostream& err) {
  std::map<std::string, size_t> rank;
  for (const Diagnostic& d : problems) rank.emplace(d.file, rank.size());
  std::stable_sort(problems.begin(), problems.end(), [&](const Diagnostic& a, const Diagnostic& b) {
    if (rank[a.file] != rank[b.file]) return rank[a.file] < rank[b.file];
    return a.line < b.line;
  });
  for (const Diagnostic& d : problems) err << formatDiagnostic(d) << "\n";
  const size_t errors = errorCount(problems);
  err << countOf(errors, "problem") << " found";
  if (errors < problems.size()) err << ", " << countOf(problems.size() - errors, "warning");
  err << "\n";
}

std::vector<Group> sortedByNumber(std::vector<Group> groups) {
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.number < b.number; });
  return groups;
}

std::string lengthHeaderText(size_t bankLength) {
  return "#pragma once\n#include <cstdint>\nnamespace kvz { inline constexpr uint32_t expectedBankLength = " +
         std::to_string(bankLength) + "; }\n";
}

int runBuild(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  int status = 0;
  auto o = parseOptions(args, {"--font", "--out", "--length-header", "--min-sizes", "--require-reviewed"}, err, status);
  if (!o) return status;
  if (!o->font || !o->out || !o->lengthHeader) return usageError(err, "build needs --font, --out and --length-header");
  if (o->files.empty()) return usageError(err, "build needs the source files");

  Diagnostics problems;
  const std::optional<WidthTable> widths = loadWidths(*o->font, problems);
  Inputs inputs = loadInputs(o->files, problems);
  for (const BankInput& b : inputs.banks) problems.push_back({b.file, 0, "build takes question sources, not a bank"});
  checkInputs(inputs, widths ? &*widths : nullptr, *o, problems);
  std::vector<Group> groups = sortedByNumber(std::move(inputs.sources));
  const int lastGroup = groups.empty() ? 0 : std::max(static_cast<int>(defaultMinSizes.size()), groups.back().number);
  for (int n = 1; n <= lastGroup; ++n) {
    const bool present = std::any_of(groups.begin(), groups.end(), [&](const Group& g) { return g.number == n; });
    if (!present) problems.push_back({std::string(toolName), 0, "no source holds group " + std::to_string(n)});
  }
  if (errorCount(problems) > 0) {
    printProblems(problems, err);
    err << toolName << ": " << *o->out << " not written\n";
    return 1;
  }
  if (!problems.empty()) printProblems(problems, err);

  const std::string bank = writeBank(groups);
  if (!writeFileAtomically(*o->out, bank, err)) return 1;
  const std::string header = lengthHeaderText(bank.size());
  Diagnostics ignored;
  if (readFile(*o->lengthHeader, ignored) != header && !writeFileAtomically(*o->lengthHeader, header, err)) return 1;
  size_t questions = 0;
  for (const Group& g : groups) questions += g.questions.size();
  out << *o->out << ": " << countOf(questions, "question") << " in " << countOf(groups.size(), "group") << ", "
      << bank.size() << " bytes\n";
  return 0;
}

int runCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  int status = 0;
  auto o = parseOptions(args, {"--font", "--min-sizes", "--require-reviewed"}, err, status);
  if (!o) return status;
  if (o->files.empty()) return usageError(err, "check needs files to check");
  Diagnostics problems;
  std::optional<WidthTable> widths;
  if (o->font) widths = loadWidths(*o->font, problems);
  Inputs inputs = loadInputs(o->files, problems);
  checkInputs(inputs, widths ? &*widths : nullptr, *o, problems);
  if (!problems.empty()) printProblems(problems, err);
  if (errorCount(problems) > 0) return 1;
  out << countOf(o->files.size(), "file") << " checked, no problems"
      << (problems.empty() ? "" : " (" + countOf(problems.size(), "warning") + ")")
      << (o->font ? "" : " (widths not measured: no --font)") << "\n";
  return 0;
}

// The review marks of the sources in dir, by question text: the bank holds
// none, so a decompile into the sources' own directory takes them over.
std::map<std::string, std::vector<ReviewMark>> reviewMarksIn(const fs::path& dir) {
  std::map<std::string, std::vector<ReviewMark>> marks;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".txt") continue;
    std::string error;
    auto content = toolio::readFile(entry.path().string(), error);
    if (!content) continue;
    Diagnostics ignored;  // a damaged source gives what can be read
    Group g = parseSource(entry.path().string(), *content, ignored);
    for (Question& q : g.questions)
      if (!q.reviewed.empty()) marks[q.question] = std::move(q.reviewed);
  }
  return marks;
}

// Puts the marks on the questions of the same text; returns how many.
size_t keepReviewMarks(std::map<std::string, std::vector<ReviewMark>>& marks, std::vector<Question>& questions) {
  size_t kept = 0;
  for (Question& q : questions) {
    auto it = marks.find(q.question);
    if (it == marks.end()) continue;
    kept += it->second.size();
    q.reviewed = std::move(it->second);
    marks.erase(it);
  }
  return kept;
}

int runDecompile(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return usageError(err, "decompile takes a bank and an output directory");
  const std::string& bankPath = args[0];
  const fs::path outDir = args[1];
  Diagnostics problems;
  auto content = readFile(bankPath, problems);
  BankContents bank;
  if (content) bank = readBank(bankPath, *content, problems);
  if (!problems.empty()) {
    printProblems(problems, err);
    err << toolName << ": nothing written\n";
    return 1;
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    err << outDir.string() << ": cannot create: " << ec.message() << "\n";
    return 1;
  }
  std::map<std::string, std::vector<ReviewMark>> marks = reviewMarksIn(outDir);
  size_t kept = 0;
  for (Group& g : bank.groups) kept += keepReviewMarks(marks, g.questions);
  kept += keepReviewMarks(marks, bank.leftover);
  size_t dropped = 0;
  for (const auto& [question, left] : marks) dropped += left.size();
  // All texts were decoded while reading, so every source can be written.
  std::vector<std::pair<fs::path, std::string>> files;
  for (const Group& g : bank.groups)
    files.emplace_back(outDir / ("grupa" + std::to_string(g.number) + ".txt"), writeSource(g));
  if (!bank.leftover.empty()) {
    Group rest;
    rest.questions = bank.leftover;
    files.emplace_back(outDir / "ostatak.txt", writeSource(rest, "# Остатак: записи иза последњег раздвајача група"));
  }
  for (const auto& [path, text] : files)
    if (!writeFileAtomically(path, text, err)) return 1;
  out << bankPath << ": " << countOf(bank.groups.size(), "group") << " written to " << outDir.string() << "\n";
  if (kept > 0) out << countOf(kept, "review mark") << " kept from the sources replaced\n";
  if (dropped > 0)
    err << toolName << ": note: " << countOf(dropped, "review mark")
        << " dropped: their questions are no longer in the bank\n";
  if (!bank.leftover.empty())
    err << toolName << ": note: " << countOf(bank.leftover.size(), "record")
        << " after the last group separator, in no group (the game never asks them); written to "
        << (outDir / "ostatak.txt").string() << "\n";
  return 0;
}

std::string percentSaved(size_t before, size_t after) {
  if (before == 0) return "0.0%";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%",
                100.0 * (static_cast<double>(before) - static_cast<double>(after)) / static_cast<double>(before));
  return buf;
}

void printGroupCounts(const std::vector<Group>& groups, std::ostream& out) {
  size_t total = 0;
  for (const Group& g : groups) {
    out << "  group " << g.number;
    if (!groupTheme(g.number).empty()) out << " (" << groupTheme(g.number) << ")";
    out << ": " << countOf(g.questions.size(), "question") << "\n";
    total += g.questions.size();
  }
  out << "  total: " << countOf(total, "question") << " in " << countOf(groups.size(), "group") << "\n";
}

void printSizes(std::string_view what, size_t before, size_t after, std::ostream& out) {
  out << "  " << what << ": " << before << " bytes without the dictionary, " << after << " with it, "
      << percentSaved(before, after) << " saved\n";
}

int runStats(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usageError(err, "stats needs files");
  Diagnostics problems;
  Inputs inputs = loadInputs({args.begin(), args.end()}, problems);
  if (!problems.empty()) {
    printProblems(problems, err);
    return 1;
  }
  if (!inputs.sources.empty()) {
    const std::vector<Group> groups = sortedByNumber(inputs.sources);
    size_t textBefore = 0;
    size_t textAfter = 0;
    for (const Group& g : groups) {
      for (const Question& q : g.questions) {
        std::vector<std::string_view> fields{q.question};
        fields.insert(fields.end(), q.answers.begin(), q.answers.end());
        for (std::string_view f : fields) {
          textBefore += f.size();
          textAfter += compressText(f).value_or(std::string(f)).size();
        }
      }
    }
    out << "sources (" << inputs.sources.size() << " files):\n";
    printGroupCounts(groups, out);
    printSizes("texts", textBefore, textAfter, out);
    printSizes("bank", writeUncompressedBank(groups).size(), writeBank(groups).size(), out);
  }
  for (const BankInput& b : inputs.banks) {
    const BankContents& c = b.contents;
    out << b.file << ":\n";
    printGroupCounts(c.groups, out);
    if (!c.leftover.empty()) out << "  after the last separator: " << countOf(c.leftover.size(), "record") << "\n";
    printSizes("texts", c.expandedFieldBytes, c.fieldBytes, out);
    printSizes("bank", b.fileBytes - c.fieldBytes + c.expandedFieldBytes, b.fileBytes, out);
  }
  return 0;
}

std::string programText(const std::string& utf8) { return encoding::fromUtf8(utf8).bytes; }

// Simple numbered questions so that the game can run before the real
// questions are written.
int runProvisional(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return usageError(err, "provisional takes an output directory");
  const fs::path outDir = args[0];
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    err << outDir.string() << ": cannot create: " << ec.message() << "\n";
    return 1;
  }
  static constexpr std::array<std::string_view, 4> letters{"А", "Б", "В", "Г"};
  for (size_t g = 0; g < provisionalSizes.size(); ++g) {
    Group group;
    group.number = static_cast<int>(g) + 1;
    for (int i = 1; i <= provisionalSizes[g]; ++i) {
      Question q;
      q.question = programText("Питање " + std::to_string(i) + " из групе " + std::to_string(group.number) + "?");
      const int answers = 2 + (i - 1) % 3;
      for (int a = 0; a < answers; ++a) q.answers.push_back(programText("Одговор " + std::string(letters[a])));
      group.questions.push_back(std::move(q));
    }
    if (!writeFileAtomically(outDir / ("grupa" + std::to_string(group.number) + ".txt"), writeSource(group), err))
      return 1;
  }
  out << "provisional sources written to " << outDir.string() << "\n";
  return 0;
}

}  // namespace

int runBankTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usageError(err, "no subcommand");
  const std::string& command = args[0];
  const auto rest = args.subspan(1);
  if (command == "build") return runBuild(rest, out, err);
  if (command == "check") return runCheck(rest, out, err);
  if (command == "decompile") return runDecompile(rest, out, err);
  if (command == "stats") return runStats(rest, out, err);
  if (command == "provisional") return runProvisional(rest, out, err);
  if (command == "--help" || command == "-h") {
    out << usageText;
    return 0;
  }
  return usageError(err, "unknown subcommand " + command);
}

}  // namespace kvz::bank
