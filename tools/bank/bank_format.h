// The question bank PITANJA.DAT and its UTF-8 sources: reading, writing and
// the dictionary compression of record fields.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/bank_file.h"
#include "formats/dictionary.h"

namespace kvz::bank {

// One problem found in an input, shown as "file:line: message" ("file:
// message" when line is 0). A warning is shown as such and fails nothing.
struct Diagnostic {
  std::string file;
  int line = 0;
  std::string message;
  bool warning = false;
};
std::string formatDiagnostic(const Diagnostic& d);
using Diagnostics = std::vector<Diagnostic>;

// An editor's note that a pair of questions the check reports as spoiling
// each other was read and may stay: the line "= ANSWER | REASON" under one
// of the two, ANSWER being the other question's right answer. The bank never
// holds it; it lives in the sources only.
struct ReviewMark {
  std::string answer;  // the other question's right answer, in the program's encoding
  std::string reason;  // UTF-8
  int line = 0;
};

// One question; texts in the program's encoding, not compressed.
struct Question {
  std::string question;
  std::vector<std::string> answers;  // the correct answer first, then the wrong ones
  std::string file;                  // where it was read, for messages
  int line = 0;
  std::vector<int> answerLines;  // source line of each answer (empty: all on line)
  std::vector<ReviewMark> reviewed;
};

struct Group {
  int number = 0;  // 1..7
  std::vector<Question> questions;
  std::string file;
  int line = 0;  // the header line of a source, the separator line of a bank
};

inline constexpr int maxGroups = bankfile::groupCapacity;
inline constexpr int maxRecords = bankfile::recordCapacity;
inline constexpr int minAnswers = 2;
inline constexpr int maxAnswers = 4;

// The theme of each group as written in the source header; the seventh group
// is never asked by the game and has no theme of its own.
std::string_view groupTheme(int group);

// ---- Compression ----

// The shortest byte string whose expandText is text (dynamic programming over
// positions). Ties go to the longer match, then to the entry earlier in the
// table, so the result is deterministic. None when a byte of text can be kept
// neither literally (it is itself a code) nor inside a match.
std::optional<std::string> compressText(std::string_view text,
                                        std::span<const DictionaryEntry> dictionary = textDictionary);

// The record line of a question: the raw answer count, then the compressed
// fields separated by byte 1. None (and why, if asked) when it cannot be
// stored.
std::optional<std::string> encodeRecord(const Question& q, std::string* why = nullptr);

// Why a record line could not be stored in the bank, or none.
std::optional<std::string> recordLineProblem(std::string_view record);

// ---- The bank file ----

struct BankContents {
  std::vector<Group> groups;       // one per separator line
  std::vector<Question> leftover;  // records after the last separator
  size_t recordCount = 0;
  size_t fieldBytes = 0;          // field bytes as stored
  size_t expandedFieldBytes = 0;  // the same after expansion
};

// Reads a bank the way the game does, reporting every problem of a single
// line (count byte, fields, line ends, bytes that are no text) and more than
// seven separators. The limits of the whole bank are checkBankLimits'.
BankContents readBank(const std::string& fileName, std::string_view bytes, Diagnostics& problems);

// The bank bytes for groups 1..n in order. Every record must be encodable
// (throws std::invalid_argument otherwise).
std::string writeBank(const std::vector<Group>& groups);

// The same bank with the fields left uncompressed (for measuring the saving).
std::string writeUncompressedBank(const std::vector<Group>& groups);

// ---- Sources ----

// Parses one UTF-8 source file, reporting every problem. Returns the group
// with whatever records could be read (number 0 when the header is missing).
Group parseSource(const std::string& fileName, std::string_view content, Diagnostics& problems);

// The canonical source text of a group, headed by its group header or by
// header when one is given. Every text must have a UTF-8 form (throws
// std::invalid_argument otherwise).
std::string writeSource(const Group& group, std::string_view header = {});

// "1 question", "2 questions": a count with its noun for messages.
std::string countOf(size_t n, std::string_view noun);

// Program bytes to UTF-8 for messages: bytes without a character are shown
// as <NN>.
std::string displayText(std::string_view programBytes);

}  // namespace kvz::bank
