#include "quiz/bank.h"

#include <cstring>

#include "formats/dictionary.h"

namespace kvz::quiz {
namespace {

// Splits at CR, consuming a following LF; a last line without CR counts too.
template <typename Visit>
void forEachLine(const std::vector<uint8_t>& file, Visit visit) {
  size_t start = 0;
  while (start < file.size()) {
    const void* cr = std::memchr(file.data() + start, '\r', file.size() - start);
    const size_t end = cr ? static_cast<size_t>(static_cast<const uint8_t*>(cr) - file.data()) : file.size();
    visit(std::string(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(end)));
    start = end + 1;
    if (end < file.size() && start < file.size() && file[start] == '\n') ++start;
  }
}

}  // namespace

void loadQuestionBank(QuestionBank& bank, const std::vector<uint8_t>& file) {
  bank = QuestionBank{};
  int separator = 1;
  bool overflow = false;
  forEachLine(file, [&](std::string line) {
    if (line == "**") {
      if (separator <= groupCapacity) bank.groupEnds[separator] = bank.questionCount;
      ++separator;
    } else if (bank.questionCount < bankCapacity) {
      bank.questionTexts[++bank.questionCount] = std::move(line);
    } else {
      overflow = true;
    }
  });
  bank.groupCount = separator - 1;
  // A bank too large for its tables is marked so that it is refused.
  if (overflow) bank.questionCount = bankCapacity + 1;
}

bool bankIsPlayable(const QuestionBank& bank) {
  if (bank.questionCount > bankCapacity || bank.groupCount > groupCapacity || bank.groupCount < 6) return false;
  for (int i = 1; i <= bank.questionCount; ++i) {
    const std::string& record = bank.questionTexts[i];
    if (record.empty()) return false;
    const int answers = static_cast<uint8_t>(record[0]);
    if (answers < 2 || answers > 4) return false;
    // The separators are few: each found by memchr, not byte by byte.
    int fields = 1;
    for (size_t p = 1; (p = record.find('\x01', p)) != std::string::npos; ++p)
      if (++fields > 5) return false;
  }
  for (int g = 1; g <= 6; ++g) {
    const int start = g == 1 ? 0 : bank.groupEnds[g - 1];
    if (bank.groupEnds[g] - start < minimumGroupSizes[g - 1]) return false;
  }
  return true;
}

DecodedQuestion decodeQuestion(std::string_view record) {
  DecodedQuestion q;
  if (record.empty()) return q;
  q.answerCount = static_cast<uint8_t>(record[0]);
  int f = 0;
  size_t p = 1;
  for (size_t i = 1; i < record.size(); ++i) {
    if (record[i] == '\x01') {
      if (++f <= 5) q.fields[f] = std::string(record.substr(p, i - p));
      p = i + 1;
    }
  }
  if (++f <= 5) q.fields[f] = std::string(record.substr(p));
  for (int k = 1; k <= q.answerCount + 1 && k <= 5; ++k) q.fields[k] = expandText(q.fields[k]);
  return q;
}

}  // namespace kvz::quiz
