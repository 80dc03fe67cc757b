#include "bank_check.h"

#include <map>

#include "formats/paragraph_lines.h"
#include "formats/joined.h"

namespace kvz::bank {
namespace {

std::string quoted(std::string_view programBytes) { return joined({"\"", displayText(programBytes), "\""}); }

int answerLine(const Question& q, size_t index) { return index < q.answerLines.size() ? q.answerLines[index] : q.line; }

}  // namespace

std::optional<WidthTable> widthsFromFont(const std::string& fileName, std::string_view fontBytes,
                                         Diagnostics& problems) {
  if (fontBytes.size() != fontFileSize) {
    problems.push_back(
        {fileName, 0,
         "font file has " + std::to_string(fontBytes.size()) + " bytes; a font has " + std::to_string(fontFileSize)});
    return std::nullopt;
  }
  WidthTable widths{};
  for (size_t c = 0; c < widths.size(); ++c) widths[c] = static_cast<uint8_t>(fontBytes[widthTableOffset + c]);
  return widths;
}

int textWidth(std::string_view text, const WidthTable& widths) {
  int width = 0;
  for (char c : text) width += widths[static_cast<uint8_t>(c)];
  return width;
}

void checkFit(const Question& q, const WidthTable* widths, Diagnostics& problems) {
  auto report = [&](int line, std::string message) { problems.push_back({q.file, line, std::move(message)}); };
  const std::vector<std::string> lines = splitParagraphLines(q.question, questionLineChars);
  if (lines.size() > questionMaxLines)
    report(q.line, "question " + quoted(q.question) + " takes " + std::to_string(lines.size()) +
                       " lines on the screen; at most " + std::to_string(questionMaxLines) + " fit");
  if (widths) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const int w = textWidth(lines[i], *widths);
      if (w > questionLinePixels)
        report(q.line, "question line " + std::to_string(i + 1) + " " + quoted(lines[i]) + " is " + std::to_string(w) +
                           " px wide; at most " + std::to_string(questionLinePixels) + " fit");
    }
  }
  for (size_t a = 0; a < q.answers.size(); ++a) {
    const std::string& answer = q.answers[a];
    if (answer.size() > answerMaxBytes)
      report(answerLine(q, a), "answer " + quoted(answer) + " is " + std::to_string(answer.size()) +
                                   " bytes long; at most " + std::to_string(answerMaxBytes) + " fit on its line");
    if (widths) {
      const int w = textWidth(answer, *widths);
      if (w > answerMaxPixels)
        report(answerLine(q, a), "answer " + quoted(answer) + " is " + std::to_string(w) + " px wide; at most " +
                                     std::to_string(answerMaxPixels) + " fit");
    }
  }
}

void checkDuplicates(std::span<const Group* const> groups, Diagnostics& problems) {
  std::map<std::string, const Question*> seen;
  for (const Group* g : groups) {
    for (const Question& q : g->questions) {
      auto [it, inserted] = seen.emplace(q.question, &q);
      if (!inserted)
        problems.push_back({q.file, q.line,
                            "duplicate question " + quoted(q.question) + "; first at " + it->second->file + ":" +
                                std::to_string(it->second->line)});
    }
  }
}

void checkGroupSize(const Group& group, const MinSizes& minSizes, Diagnostics& problems) {
  if (group.number < 1 || group.number > static_cast<int>(minSizes.size())) return;
  const int needed = minSizes[static_cast<size_t>(group.number - 1)];
  const auto have = static_cast<int>(group.questions.size());
  if (have < needed)
    problems.push_back({group.file, group.line,
                        "group " + std::to_string(group.number) + " has " +
                            countOf(static_cast<size_t>(have), "question") + "; at least " + std::to_string(needed) +
                            " are needed"});
}

void checkBankLimits(const BankContents& bank, const std::string& fileName, Diagnostics& problems) {
  if (bank.groups.size() < defaultMinSizes.size())
    problems.push_back({fileName, 0,
                        "the bank has " + std::to_string(bank.groups.size()) + " groups; the game needs " +
                            std::to_string(defaultMinSizes.size())});
  if (bank.recordCount > maxRecords)
    problems.push_back({fileName, 0,
                        "the bank has " + std::to_string(bank.recordCount) + " records; the game holds at most " +
                            std::to_string(maxRecords)});
  if (!bank.leftover.empty())
    problems.push_back({fileName, bank.leftover.front().line,
                        countOf(bank.leftover.size(), "record") + " after the last group separator, in no group"});
}

void checkQuestions(const Group& group, const WidthTable* widths, Diagnostics& problems) {
  for (const Question& q : group.questions) {
    checkFit(q, widths, problems);
    if (q.answers.size() < minAnswers || q.answers.size() > maxAnswers) continue;  // reported by the reader
    std::string why;
    if (!encodeRecord(q, &why))
      problems.push_back({q.file, q.line, "question " + quoted(q.question) + " cannot be stored: " + why});
  }
}

}  // namespace kvz::bank
