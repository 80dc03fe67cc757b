#include "bank_format.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

#include "formats/encoding.h"

namespace kvz::bank {
namespace {

constexpr std::array<std::string_view, maxGroups> groupThemes{
    "Историја",
    "Географија",
    "Језик и књижевност",
    "Обичаји, вера, музика и уметност",
    "Знамените личности науке, спорта и културе",
    "Тешка питања из свих области",
    "Додатна питања",
};

constexpr uint8_t fieldSeparator = 1;
constexpr std::string_view groupSeparator = "**";
constexpr std::string_view headerPrefix = "# Група ";
constexpr std::string_view reviewSeparator = " | ";

bool isDictionaryCode(uint8_t byte, std::span<const DictionaryEntry> dictionary) {
  for (const DictionaryEntry& e : dictionary)
    if (e.code == byte) return true;
  return false;
}

std::string hexByte(uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

std::string codePointName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

bool isInvisible(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD || (cp >= 0x2000 && cp <= 0x200F) || cp == 0x2028 ||
         cp == 0x2029 || cp == 0x202F || cp == 0xFEFF;
}

bool isLatinLetter(char32_t cp) {
  return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
         (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7);
}

// A hint for the characters that writers of Serbian text reach for most.
std::string_view replacementHint(char32_t cp) {
  switch (cp) {
    case U'„':
    case U'“':
    case U'”':
    case U'«':
    case U'»': return "; use '\"'";
    case U'’':
    case U'‘': return "; use '''";
    case U'–':
    case U'—': return "; use '-'";
    case U'…': return "; use '...'";
    case 0xA0: return "; use a blank";
    default: return "";
  }
}

// Why the encoding cannot hold this character, naming it.
std::string describeBadCharacter(char32_t cp) {
  std::string name;
  std::string glyph;
  if (!isInvisible(cp)) {
    glyph = " '";
    encoding::appendUtf8(glyph, cp);
    glyph += "'";
  }
  if (isLatinLetter(cp))
    name = "Latin letter";
  else if (cp == '\t')
    name = "tab";
  else if (isInvisible(cp))
    name = "invisible character";
  else if (cp < 0x80)
    name = "character";  // ASCII punctuation that the encoding uses for a letter
  else
    name = "character";
  std::string msg = name + glyph + " " + codePointName(cp);
  if (cp < 0x80 && !isLatinLetter(cp) && !isInvisible(cp))
    msg += " is a letter code in the program's encoding and cannot be written";
  else
    msg += " cannot be written in the program's encoding";
  return msg + std::string(replacementHint(cp));
}

struct PendingRecord {
  Question question;
  std::vector<std::pair<std::string, int>> wrong;  // text and line
  std::optional<std::pair<std::string, int>> correct;
  int answerLines = 0;
};

class SourceParser {
 public:
  SourceParser(const std::string& fileName, Diagnostics& problems) : fileName_(fileName), problems_(problems) {
    group_.file = fileName;
    group_.line = 1;
  }

  Group parse(std::string_view content) {
    if (content.starts_with("\xEF\xBB\xBF")) {
      report(1, "byte order mark at the start of the file; save it as UTF-8 without BOM");
      content.remove_prefix(3);
    }
    if (content.empty()) {
      report(0, "empty file; expected the header '# Група N: <тема>'");
      return group_;
    }
    std::vector<std::string_view> lines = splitLines(content);
    size_t next = parseHeader(lines);
    bool afterBlank = next == 2;
    if (next == 2 && lines.size() == 2) report(2, "blank line at the end of the file");
    for (size_t k = next; k < lines.size(); ++k) {
      const std::string_view line = lines[k];
      const int lineNo = static_cast<int>(k) + 1;
      if (line.empty()) {
        const bool hadRecord = pending_.has_value();
        if (hadRecord) finishRecord();
        if (k + 1 == lines.size())
          report(lineNo, "blank line at the end of the file");
        else if (!hadRecord && afterBlank)
          report(lineNo, "extra blank line");
        afterBlank = true;
        continue;
      }
      parseRecordLine(line, lineNo);
      afterBlank = false;
    }
    if (pending_) finishRecord();
    return group_;
  }

 private:
  void report(int line, std::string message) { problems_.push_back({fileName_, line, std::move(message)}); }

  std::vector<std::string_view> splitLines(std::string_view content) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    bool reportedCr = false;
    while (start < content.size()) {
      size_t nl = content.find('\n', start);
      std::string_view line;
      if (nl == std::string_view::npos) {
        line = content.substr(start);
        start = content.size();
        report(static_cast<int>(lines.size()) + 1, "the file does not end with a newline");
      } else {
        line = content.substr(start, nl - start);
        start = nl + 1;
      }
      if (line.ends_with('\r')) {
        if (!reportedCr) report(static_cast<int>(lines.size()) + 1, "line ends in CR LF; the sources use LF line ends");
        reportedCr = true;
        line.remove_suffix(1);
      }
      lines.push_back(line);
    }
    return lines;
  }

  // Returns the index of the first line after the header and its blank line.
  size_t parseHeader(const std::vector<std::string_view>& lines) {
    const std::string_view header = lines[0];
    if (!header.starts_with(headerPrefix)) {
      report(1, "missing header '# Група N: <тема>'");
      return header.starts_with("? ") ? 0 : 1;
    }
    std::string_view rest = header.substr(headerPrefix.size());
    size_t colon = rest.find(": ");
    std::string_view digits = rest.substr(0, colon);
    int number = 0;
    bool numeric = !digits.empty() && digits.size() <= 2 && colon != std::string_view::npos;
    for (char c : digits) {
      if (c < '0' || c > '9') numeric = false;
      if (!numeric) break;
      number = number * 10 + (c - '0');
    }
    if (!numeric) {
      report(1, "malformed header; expected '# Група N: <тема>'");
    } else if (number < 1 || number > maxGroups || digits[0] == '0') {
      report(1, "group number " + std::string(digits) + " outside 1.." + std::to_string(maxGroups));
    } else {
      group_.number = number;
      std::string_view theme = rest.substr(colon + 2);
      if (theme != groupTheme(number))
        report(1, "theme '" + std::string(theme) + "' differs from group " + std::to_string(number) + "'s theme '" +
                      std::string(groupTheme(number)) + "'");
    }
    if (lines.size() < 2) return 1;
    if (!lines[1].empty()) {
      report(2, "missing blank line after the header");
      return 1;
    }
    return 2;
  }

  // The text after a line's marker in the program's encoding; reports every
  // character the encoding cannot hold.
  std::string convertText(std::string_view text, int lineNo, std::string_view what) {
    std::string bytes;
    size_t pos = 0;
    int column = 3;  // after the marker and its blank
    while (pos < text.size()) {
      size_t start = pos;
      auto cp = encoding::nextUtf8(text, pos);
      if (!cp) {
        report(lineNo, "column " + std::to_string(column) + ": invalid UTF-8 byte " +
                           hexByte(static_cast<uint8_t>(text[start])));
        pos = start + 1;
      } else if (auto b = encoding::byteForCodePoint(*cp)) {
        bytes += static_cast<char>(*b);
        if (encoding::isWideLetter(*b)) bytes += static_cast<char>(encoding::continuationOf(*b));
      } else {
        report(lineNo, "column " + std::to_string(column) + ": " + describeBadCharacter(*cp));
      }
      ++column;
    }
    if (bytes.empty() && text.empty()) report(lineNo, "empty " + std::string(what));
    return bytes;
  }

  void parseRecordLine(std::string_view line, int lineNo) {
    const char marker = line[0];
    const bool marked =
        (marker == '?' || marker == '+' || marker == '-' || marker == '=') && (line.size() == 1 || line[1] == ' ');
    if (!marked) {
      if (line.find_first_not_of(' ') == std::string_view::npos)
        report(lineNo, "line of blanks only; records are separated by one empty line");
      else
        report(lineNo, "stray line '" + std::string(line) + "'; expected '? ', '+ ', '- ' or '= ' and a text");
      return;
    }
    std::string_view text = line.size() > 2 ? line.substr(2) : std::string_view{};
    if (marker == '?') {
      if (pending_) {
        report(lineNo, "missing blank line before this question");
        finishRecord();
      }
      pending_.emplace();
      pending_->question.file = fileName_;
      pending_->question.line = lineNo;
      pending_->question.question = convertText(text, lineNo, "question");
      return;
    }
    if (!pending_) {
      report(lineNo, marker == '=' ? "review mark without a question" : "answer line without a question");
      return;
    }
    if (marker == '=') {
      parseReviewMark(text, lineNo);
      return;
    }
    if (!pending_->question.reviewed.empty())
      report(lineNo, "answer after a review mark; the marks follow the answers");
    std::string answer = convertText(text, lineNo, "answer");
    ++pending_->answerLines;
    if (marker == '-') {
      pending_->wrong.emplace_back(std::move(answer), lineNo);
    } else if (pending_->correct) {
      report(lineNo, "second correct answer ('+' line); a question has exactly one");
      pending_->wrong.emplace_back(std::move(answer), lineNo);
    } else {
      pending_->correct.emplace(std::move(answer), lineNo);
    }
  }

  // "= ANSWER | REASON": the other question's right answer as it stands in
  // its source, and why the pair may stay.
  void parseReviewMark(std::string_view text, int lineNo) {
    const size_t bar = text.find(reviewSeparator);
    const std::string_view answer = text.substr(0, bar);
    const std::string_view reason =
        bar == std::string_view::npos ? std::string_view{} : text.substr(bar + reviewSeparator.size());
    if (answer.empty() || reason.empty()) {
      report(lineNo, "review mark needs the other question's right answer and a reason: '= ANSWER | REASON'");
      return;
    }
    for (size_t pos = 0; pos < reason.size();) {
      const size_t start = pos;
      if (!encoding::nextUtf8(reason, pos)) {
        report(lineNo, "invalid UTF-8 byte " + hexByte(static_cast<uint8_t>(reason[start])) + " in the review mark");
        return;
      }
    }
    pending_->question.reviewed.push_back({convertText(answer, lineNo, "answer"), std::string(reason), lineNo});
  }

  void finishRecord() {
    PendingRecord& r = *pending_;
    const int n = r.answerLines;
    if (!r.correct) report(r.question.line, "question has no correct answer (a '+' line)");
    if (n < minAnswers || n > maxAnswers)
      report(r.question.line, "question has " + std::to_string(n) + (n == 1 ? " answer" : " answers") + "; " +
                                  std::to_string(minAnswers) + " to " + std::to_string(maxAnswers) + " are allowed");
    if (r.correct) r.wrong.insert(r.wrong.begin(), std::move(*r.correct));
    for (auto& [text, line] : r.wrong) {
      r.question.answers.push_back(std::move(text));
      r.question.answerLines.push_back(line);
    }
    group_.questions.push_back(std::move(r.question));
    pending_.reset();
  }

  const std::string& fileName_;
  Diagnostics& problems_;
  Group group_;
  std::optional<PendingRecord> pending_;
};

std::string toUtf8OrThrow(std::string_view bytes) {
  encoding::Utf8Result r = encoding::toUtf8(bytes);
  if (!r.ok) throw std::invalid_argument("text has no UTF-8 form: " + displayText(bytes));
  return r.bytes;
}

std::vector<std::string_view> splitFields(std::string_view record) {
  std::vector<std::string_view> fields;
  size_t start = 1;
  for (size_t i = 1; i < record.size(); ++i) {
    if (static_cast<uint8_t>(record[i]) == fieldSeparator) {
      fields.push_back(record.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.push_back(record.substr(std::min(start, record.size())));
  return fields;
}

// The record line with the fields as given (compressed or not).
std::string joinRecord(const std::vector<std::string>& fields) {
  std::string record(1, static_cast<char>(fields.size() - 1));
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += static_cast<char>(fieldSeparator);
    record += fields[i];
  }
  return record;
}

std::vector<std::string> fieldsOf(const Question& q) {
  std::vector<std::string> fields{q.question};
  fields.insert(fields.end(), q.answers.begin(), q.answers.end());
  return fields;
}

}  // namespace

std::string formatDiagnostic(const Diagnostic& d) {
  const std::string message = (d.warning ? "warning: " : "") + d.message;
  if (d.line > 0) return d.file + ":" + std::to_string(d.line) + ": " + message;
  return d.file + ": " + message;
}

std::string_view groupTheme(int group) {
  if (group < 1 || group > maxGroups) return {};
  return groupThemes[static_cast<size_t>(group - 1)];
}

std::optional<std::string> compressText(std::string_view text, std::span<const DictionaryEntry> dictionary) {
  constexpr int unreachable = std::numeric_limits<int>::max();
  const size_t n = text.size();
  // cost[i]: fewest bytes for text[i..]; step[i]: how many input bytes the
  // chosen token covers and the code (-1 for the byte kept as it is).
  std::vector<int> cost(n + 1, unreachable);
  std::vector<std::pair<size_t, int>> step(n);
  cost[n] = 0;
  for (size_t i = n; i-- > 0;) {
    size_t bestLength = 0;
    if (!isDictionaryCode(static_cast<uint8_t>(text[i]), dictionary) && cost[i + 1] != unreachable) {
      cost[i] = cost[i + 1] + 1;
      step[i] = {1, -1};
      bestLength = 1;
    }
    for (const DictionaryEntry& e : dictionary) {
      const size_t len = e.text.size();
      if (len == 0 || text.substr(i, len) != e.text || cost[i + len] == unreachable) continue;
      const int c = cost[i + len] + 1;
      if (c < cost[i] || (c == cost[i] && len > bestLength)) {
        cost[i] = c;
        step[i] = {len, e.code};
        bestLength = len;
      }
    }
  }
  if (cost[0] == unreachable) return std::nullopt;
  std::string out;
  out.reserve(static_cast<size_t>(cost[0]));
  for (size_t i = 0; i < n; i += step[i].first) out += step[i].second < 0 ? text[i] : static_cast<char>(step[i].second);
  return out;
}

std::optional<std::string> recordLineProblem(std::string_view record) {
  if (record == groupSeparator) return "the record would read as a group separator";
  if (record.empty()) return "empty record";
  const auto count = static_cast<uint8_t>(record[0]);
  if (count < minAnswers || count > maxAnswers) return "count byte " + std::to_string(count) + " outside 2..4";
  size_t separators = 0;
  for (size_t i = 1; i < record.size(); ++i) {
    const auto b = static_cast<uint8_t>(record[i]);
    if (b == '\r' || b == '\n') return "the record contains a line end byte " + std::to_string(b);
    if (b == fieldSeparator) ++separators;
  }
  if (separators != count) return "a field contains the separator byte 1";
  return std::nullopt;
}

std::optional<std::string> encodeRecord(const Question& q, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (q.answers.size() < minAnswers || q.answers.size() > maxAnswers)
    return fail(std::to_string(q.answers.size()) + " answers; 2 to 4 are allowed");
  std::vector<std::string> fields;
  for (const std::string& text : fieldsOf(q)) {
    auto packed = compressText(text);
    if (!packed) return fail("the text " + displayText(text) + " holds a byte that is itself a dictionary code");
    fields.push_back(std::move(*packed));
  }
  std::string record = joinRecord(fields);
  if (auto problem = recordLineProblem(record)) return fail(*problem);
  return record;
}

std::string writeBank(const std::vector<Group>& groups) {
  std::string out;
  for (const Group& g : groups) {
    for (const Question& q : g.questions) {
      auto record = encodeRecord(q);
      if (!record) throw std::invalid_argument("question cannot be stored: " + displayText(q.question));
      out += *record;
      out += "\r\n";
    }
    out += groupSeparator;
    out += "\r\n";
  }
  return out;
}

std::string writeUncompressedBank(const std::vector<Group>& groups) {
  std::string out;
  for (const Group& g : groups) {
    for (const Question& q : g.questions) {
      out += joinRecord(fieldsOf(q));
      out += "\r\n";
    }
    out += groupSeparator;
    out += "\r\n";
  }
  return out;
}

namespace {

// The bank file as readBank goes through it, line by line.
struct BankReading {
  const std::string& fileName;
  std::string_view bytes;
  Diagnostics& problems;
  BankContents bank;
  std::vector<Question> current;  // the records since the last separator
  int lineNo = 0;
  size_t pos = 0;

  void report(std::string message) { problems.push_back({fileName, lineNo, std::move(message)}); }
};

// The next line: the game reads a line up to its CR and drops the CR and
// one LF after it.
std::string_view nextBankLine(BankReading& r) {
  ++r.lineNo;
  const size_t cr = r.bytes.find('\r', r.pos);
  if (cr == std::string_view::npos) {
    const std::string_view line = r.bytes.substr(r.pos);
    r.pos = r.bytes.size();
    r.report("the last line does not end in CR LF");
    return line;
  }
  const std::string_view line = r.bytes.substr(r.pos, cr - r.pos);
  r.pos = cr + 1;
  if (r.pos < r.bytes.size() && r.bytes[r.pos] == '\n')
    ++r.pos;
  else
    r.report("CR without LF at the end of the line");
  return line;
}

void closeGroup(BankReading& r) {
  Group g;
  g.number = static_cast<int>(r.bank.groups.size()) + 1;
  g.file = r.fileName;
  g.line = r.lineNo;
  g.questions = std::move(r.current);
  r.current.clear();
  if (g.number == maxGroups + 1) r.report("more than 7 group separators; the game keeps 7 groups at most");
  r.bank.groups.push_back(std::move(g));
}

// The count byte against the answers it counts.
void checkRecordShape(BankReading& r, std::string_view line, size_t fieldCount) {
  const auto count = static_cast<uint8_t>(line[0]);
  if (count < minAnswers || count > maxAnswers) {
    std::string msg = "count byte " + std::to_string(count) + " outside 2..4";
    if (line.starts_with(groupSeparator)) msg += " (a group separator is exactly \"**\")";
    r.report(msg);
  } else if (fieldCount != count + 1u) {
    r.report("record has " + std::to_string(fieldCount) + " fields; its count byte " + std::to_string(count) +
             " needs " + std::to_string(count + 1));
  }
}

// A field's text with the dictionary's words put back, reported when it is
// no text of the program's encoding.
std::string expandedField(BankReading& r, std::string_view field, size_t number) {
  std::string expanded = expandText(field);
  r.bank.fieldBytes += field.size();
  r.bank.expandedFieldBytes += expanded.size();
  const encoding::Utf8Result utf8 = encoding::toUtf8(expanded);
  if (!utf8.ok) {
    const auto bad = static_cast<uint8_t>(expanded[utf8.badOffset]);
    const std::string what = bad == '\n' ? "LF byte" : "byte " + hexByte(bad);
    r.report("field " + std::to_string(number) + ": " + what + " is no text of the program's encoding (\"" +
             displayText(expanded) + "\")");
  }
  return expanded;
}

void readRecord(BankReading& r, std::string_view line) {
  ++r.bank.recordCount;
  Question q;
  q.file = r.fileName;
  q.line = r.lineNo;
  if (line.empty()) {
    r.report("empty line; a record needs its count byte and fields");
    r.current.push_back(std::move(q));
    return;
  }
  const std::vector<std::string_view> fields = splitFields(line);
  checkRecordShape(r, line, fields.size());
  for (size_t f = 0; f < fields.size(); ++f) {
    std::string expanded = expandedField(r, fields[f], f + 1);
    if (f == 0)
      q.question = std::move(expanded);
    else
      q.answers.push_back(std::move(expanded));
  }
  r.current.push_back(std::move(q));
}

}  // namespace

BankContents readBank(const std::string& fileName, std::string_view bytes, Diagnostics& problems) {
  BankReading r{fileName, bytes, problems, {}, {}};
  while (r.pos < r.bytes.size()) {
    const std::string_view line = nextBankLine(r);
    if (line == groupSeparator)
      closeGroup(r);
    else
      readRecord(r, line);
  }
  r.bank.leftover = std::move(r.current);
  return std::move(r.bank);
}

Group parseSource(const std::string& fileName, std::string_view content, Diagnostics& problems) {
  return SourceParser(fileName, problems).parse(content);
}

std::string writeSource(const Group& group, std::string_view header) {
  std::string out = header.empty() ? std::string(headerPrefix) + std::to_string(group.number) + ": " +
                                         std::string(groupTheme(group.number))
                                   : std::string(header);
  out += "\n";
  for (const Question& q : group.questions) {
    out += "\n? " + toUtf8OrThrow(q.question) + "\n";
    for (size_t i = 0; i < q.answers.size(); ++i) out += (i == 0 ? "+ " : "- ") + toUtf8OrThrow(q.answers[i]) + "\n";
    for (const ReviewMark& m : q.reviewed)
      out += "= " + toUtf8OrThrow(m.answer) + std::string(reviewSeparator) + m.reason + "\n";
  }
  return out;
}

std::string countOf(size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

std::string displayText(std::string_view programBytes) {
  std::string out;
  for (size_t i = 0; i < programBytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(programBytes[i]);
    if (auto cp = encoding::codePointForByte(b)) {
      encoding::appendUtf8(out, *cp);
      if (encoding::isWideLetter(b) && i + 1 < programBytes.size() &&
          static_cast<uint8_t>(programBytes[i + 1]) == encoding::continuationOf(b))
        ++i;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", b);
      out += buf;
    }
  }
  return out;
}

}  // namespace kvz::bank
