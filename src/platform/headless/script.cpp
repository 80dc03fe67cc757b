/*
 * Turns the text of a script into a list of commands, or into one message about the first faulty
 * line. parseScript cuts the text into lines and words, finds the first word in commandTable and
 * passes the line to that entry's reader. The reader checks the arguments, then sets fields of the
 * script or appends commands through Line::add. Set-up commands must come before the others, and
 * flags carried from line to line enforce this and catch a repeated clock or date.
 */
#include "platform/headless/script.h"

#include <array>
#include <charconv>
#include <map>
#include <algorithm>
#include <string_view>

#include "formats/encoding.h"
#include "platform/pc_keys.h"
#include "formats/joined.h"
#include "texts/runner_texts.h"

namespace kvz::headless {
namespace {

// Words apart at the blanks a stream's >> skips, without making a stream
// for every line.
std::vector<std::string> splitWords(const std::string& line) {
  constexpr std::string_view blanks = " \t\n\v\f\r";
  std::vector<std::string> words;
  for (size_t at = line.find_first_not_of(blanks); at != std::string::npos; at = line.find_first_not_of(blanks, at)) {
    // The last word has no blank after it, so npos is cut down to the line's length.
    const size_t end = std::min(line.find_first_of(blanks, at), line.size());
    words.emplace_back(line, at, end - at);
    at = end;
  }
  return words;
}

// A whole number is at most as long as the largest int64_t has digits.
constexpr size_t longestNumberChars = 19;

// Accepts a number only if it fills the whole word, so "12x" fails. from_chars takes no leading
// plus, hence the skip; a lone "+" then leaves nothing to read and fails too. out is set only when
// the digits could be read, so callers must test the result before using it.
bool parseInt(const std::string& s, int64_t& out) {
  if (s.empty() || s.size() > longestNumberChars) return false;
  const char* begin = s.data();
  if (*begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// v laid out as layout, where each digitMark stands for a digit and every
// other character for itself; fields gets the number of each run of digits.
constexpr char digitMark = '#';
constexpr int decimalBase = 10;
// With the layout "##:##:##.##", "12:34:56.78" gives 12, 34, 56 and 78, while "1:34:56.78" is
// refused for its length. Equal lengths let one index serve both strings. The layout must have
// exactly N runs of digits.
template <size_t N>
bool readFields(std::string_view v, std::string_view layout, std::array<int, N>& fields) {
  if (v.size() != layout.size()) return false;
  size_t count = 0;
  bool inDigits = false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (layout[i] != digitMark) {
      if (v[i] != layout[i]) return false;
      inDigits = false;
      continue;
    }
    if (v[i] < '0' || v[i] > '9') return false;
    if (!inDigits) {
      // Stops a layout with too many runs from writing past the array.
      if (count == N) return false;
      fields[count++] = 0;
      inDigits = true;
    }
    fields[count - 1] = fields[count - 1] * decimalBase + (v[i] - '0');
  }
  return count == N;
}

// The map is built at the first call and shared afterwards, so the references and iterators
// readKey uses stay valid.
const std::map<std::string, std::string>& keyNames() {
  using namespace pckeys;
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> m{{"enter", ordinary(enter)},
                                         {"esc", ordinary(escape)},
                                         {"tab", ordinary(tab)},
                                         {"backspace", ordinary(backspace)},
                                         {"space", " "},
                                         {"delete", extended(scanDelete)},
                                         {"left", extended(scanLeft)},
                                         {"right", extended(scanRight)},
                                         {"up", extended(scanUp)},
                                         {"down", extended(scanDown)},
                                         {"home", extended(scanHome)},
                                         {"end", extended(scanEnd)},
                                         {"pgup", extended(scanPageUp)},
                                         {"pgdn", extended(scanPageDown)},
                                         {"ins", extended(scanInsert)},
                                         {"f11", extended(scanF11)},
                                         {"f12", extended(scanF12)}};
    // These scan codes are taken as consecutive: f3 gets scanF1 + 2.
    for (int i = 0; i < functionKeysInARow; ++i)
      m[joined({"f", std::to_string(i + 1)})] = extended(static_cast<uint8_t>(scanF1 + i));
    return m;
  }();
  return names;
}

// Both ways this fits an int, which the casts in readMove depend on.
constexpr int64_t moveLimit = 1000000;
constexpr int64_t longestWaitMs = centisecondsPerDay * msPerCentisecond;  // a day

// One line being read: its words, the command it makes and the script so far.
struct Line {
  // The references point at locals of parseScript, so a Line must not outlive the reading of its
  // line.
  const std::string& raw;
  const std::vector<std::string>& words;
  Command command;
  Script& script;
  bool seenClock = false, seenDate = false;

  const std::string& name() const { return words[0]; }
  size_t argc() const { return words.size() - 1; }
  const std::string& onlyArgument() const {
    // A static string, so that the returned reference stays valid when there is no single
    // argument.
    static const std::string none;
    return argc() == 1 ? words[1] : none;
  }
  void add(Op op) {
    command.op = op;
    // Appends a copy, so a reader can change command and add it again, as readType does for each
    // character.
    script.commands.push_back(command);
  }
};

// Each reader returns an error message, empty when the line is sound.
using Reader = std::string (*)(Line&, Op);

constexpr std::string_view clockLayout = "##:##:##.##", dateLayout = "##-##";
constexpr int monthsPerYear = 12, longestMonthDays = 31;

std::string readClock(Line& l, Op) {
  std::array<int, 4> time{};
  if (l.argc() != 1 || !readFields(l.onlyArgument(), clockLayout, time)) return std::string(texts::clockNeedsTime);
  const auto [hh, mm, ss, cc] = time;
  if (hh >= hoursPerDay || mm >= minutesPerHour || ss >= secondsPerMinute) return std::string(texts::clockNeedsTime);
  if (l.seenClock) return std::string(texts::clockTwice);
  l.seenClock = true;
  // For 12:30:15.50 this is ((12 * 60 + 30) * 60 + 15) * 100 + 50 = 4501550.
  l.script.clockCentiseconds = ((hh * minutesPerHour + mm) * secondsPerMinute + ss) * centisecondsPerSecond + cc;
  return {};
}

std::string readDate(Line& l, Op) {
  std::array<int, 2> date{};
  if (l.argc() != 1 || !readFields(l.onlyArgument(), dateLayout, date)) return std::string(texts::dateNeedsDate);
  const auto [month, day] = date;
  if (month < 1 || month > monthsPerYear || day < 1 || day > longestMonthDays) return std::string(texts::dateNeedsDate);
  if (l.seenDate) return std::string(texts::dateTwice);
  l.seenDate = true;
  l.script.month = month;
  l.script.day = day;
  return {};
}

std::string readSwitch(Line& l, Op) {
  if (l.argc() != 0) return texts::takesNoArgument(l.name());
  // Any name but nomouse selects noVga, so a further switch in the table needs a case here. The
  // flag starts false and so also shows whether the command was given before.
  bool& flag = l.name() == "nomouse" ? l.script.noMouse : l.script.noVga;
  if (flag) return texts::givenTwice(l.name());
  flag = true;
  return {};
}

// Names are tried first and match case exactly, so "enter" is the key and "Enter" is unknown. A
// single printable character stands for itself. The blank has to be written as "space", since
// splitWords removes blanks.
std::string readKey(Line& l, Op op) {
  if (l.argc() != 1) return std::string(texts::keyNeedsName);
  const std::string& name = l.words[1];
  const auto it = keyNames().find(name);
  if (it != keyNames().end()) {
    l.command.keyBytes = it->second;
  } else if (name.size() == 1 && name[0] > ' ' && name[0] <= static_cast<char>(pckeys::lastPrintable)) {
    l.command.keyBytes = name;
  } else {
    return texts::unknownKey(name);
  }
  l.add(op);
  return {};
}

// The text after the command's name and one blank.
bool textAfterName(const Line& l, std::string& text) {
  // The name is the first word, so its first occurrence in raw is the command itself. Exactly one
  // blank is skipped: "type  hi" with two blanks gives " hi". For a bare "type" start lies past
  // the end and is refused before raw is indexed, and a tab after the name is refused as well.
  const size_t start = l.raw.find(l.name()) + l.name().size() + 1;
  if (start > l.raw.size() || l.raw[start - 1] != ' ') return false;
  text = l.raw.substr(start);
  return !text.empty();
}

// The text is everything after the command's name and one blank, each byte
// one key.
std::string readType(Line& l, Op op) {
  std::string textToType;
  if (!textAfterName(l, textToType)) return std::string(texts::typeNeedsText);
  for (char ch : textToType) {
    // Keys added before a bad character stay in the script, but the returned error makes the whole
    // parse fail.
    if (ch < ' ' || ch > '~') return std::string(texts::typeTextNotAscii);
    l.command.keyBytes = std::string(1, ch);
    l.add(op);
  }
  return {};
}

// Shift+Tab: the byte 0 and the scan code 15.
std::string readShiftTab(Line& l, Op op) {
  if (l.argc() != 0) return texts::takesNoArgument(l.name());
  l.command.keyBytes = pckeys::extended(pckeys::scanBackTab);
  l.add(op);
  return {};
}

// As type, but typed on a Latin keyboard layout: printable ASCII and the
// letters č ć š ž đ (and capitals) in UTF-8, each a key at its own wait point.
std::string readTypeLatin(Line& l, Op op) {
  std::string text;
  if (!textAfterName(l, text)) return std::string(texts::typeLatinNeedsText);
  size_t pos = 0;
  while (pos < text.size()) {
    const auto cp = encoding::nextUtf8(text, pos);
    // nextUtf8 has to move pos forward, as nothing else in the loop does.
    if (!cp || *cp < ' ' || *cp == 0x7F || !encoding::isLatinTyped(*cp))
      return std::string(texts::typeLatinTextUntyped);
    // The result is used without a test because isLatinTyped has already accepted the character.
    l.command.keyBytes = std::string(1, static_cast<char>(*encoding::byteForTypedCharacter(*cp)));
    // A blank stays a plain key; the other characters, ASCII ones included, are marked as typed on
    // the Latin layout.
    l.command.keySource = *cp == ' ' ? TypedKey::Source::key : TypedKey::Source::latinLetter;
    l.add(op);
  }
  return {};
}

// The text (UTF-8) pasted at one wait point.
std::string readPaste(Line& l, Op op) {
  std::string text;
  if (!textAfterName(l, text)) return std::string(texts::pasteNeedsText);
  // This loop only checks the encoding. The text is then queued whole as one key entry, which
  // pollTypedKey delivers and pollKey skips.
  size_t pos = 0;
  while (pos < text.size())
    if (!encoding::nextUtf8(text, pos)) return std::string(texts::pasteTextNotUtf8);
  l.command.keyBytes = text;
  l.command.keySource = TypedKey::Source::paste;
  l.add(op);
  return {};
}

std::string readMove(Line& l, Op op) {
  int64_t dx, dy;
  if (l.argc() != 2 || !parseInt(l.words[1], dx) || !parseInt(l.words[2], dy))
    return std::string(texts::moveNeedsNumbers);
  // The range is checked while the values are still 64-bit, before the casts could cut them.
  if (dx < -moveLimit || dx > moveLimit || dy < -moveLimit || dy > moveLimit) return std::string(texts::moveOutOfRange);
  l.command.dx = static_cast<int>(dx);
  l.command.dy = static_cast<int>(dy);
  l.add(op);
  return {};
}

std::string readWait(Line& l, Op op) {
  int64_t ms;
  if (l.argc() != 1 || !parseInt(l.words[1], ms)) return std::string(texts::waitNeedsNumber);
  if (ms < 1 || ms > longestWaitMs) return texts::waitOutOfRange(longestWaitMs);
  l.command.ms = ms;
  l.add(op);
  return {};
}

std::string readFileName(Line& l, Op op) {
  if (l.argc() != 1) return texts::needsFileName(l.name());
  // The name is a single word, so it cannot contain blanks. The file is opened only when the
  // command runs, so a bad path is reported then and not by the parse.
  l.command.file = l.words[1];
  l.add(op);
  return {};
}

std::string readPlain(Line& l, Op op) {
  if (l.argc() != 0) return texts::takesNoArgument(l.name());
  l.add(op);
  return {};
}

// Several rows may share a reader, and op tells it which command to add. The set-up readers ignore
// op, so the value in their rows has no effect.
struct CommandSpec {
  std::string_view name;
  bool setUp;  // only before every other command
  Reader read;
  Op op;
};

constexpr CommandSpec commandTable[] = {
    {"clock", true, readClock, Op::key},
    {"date", true, readDate, Op::key},
    {"nomouse", true, readSwitch, Op::key},
    {"novga", true, readSwitch, Op::key},
    {"key", false, readKey, Op::key},
    {"type", false, readType, Op::key},
    {"shifttab", false, readShiftTab, Op::key},
    {"typelatin", false, readTypeLatin, Op::key},
    {"paste", false, readPaste, Op::key},
    {"move", false, readMove, Op::move},
    {"wait", false, readWait, Op::wait},
    {"shot", false, readFileName, Op::shot},
    {"sounds", false, readFileName, Op::sounds},
    {"press", false, readPlain, Op::press},
    {"release", false, readPlain, Op::release},
    {"rpress", false, readPlain, Op::rpress},
    {"rrelease", false, readPlain, Op::rrelease},
    {"click", false, readPlain, Op::click},
    {"close", false, readPlain, Op::close},
};

const CommandSpec* findCommand(const std::string& name) {
  for (const CommandSpec& spec : commandTable)
    if (spec.name == name) return &spec;
  return nullptr;
}

}  // namespace

// On an error the script holds what was read up to the fault, so callers must look at error first.
ParseResult parseScript(const std::string& text, const std::string& scriptName) {
  ParseResult result;
  bool seenOther = false, seenClock = false, seenDate = false;
  int lineNumber = 0;
  for (size_t at = 0; at < text.size();) {
    // The last line may lack its newline; end is then the text's size, and at = end + 1 ends the
    // loop.
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string raw = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    // Without this, the text of type, typelatin and paste in a file with CRLF line ends would
    // carry the carriage return.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::vector<std::string> words = splitWords(raw);
    // Skipped lines are already counted, so messages keep the file's line numbers. Only a first
    // word beginning with # makes a comment: "type #1" still types both characters.
    if (words.empty() || words[0][0] == '#') continue;
    const CommandSpec* spec = findCommand(words[0]);
    std::string error;
    if (!spec) {
      error = texts::unknownCommand(words[0]);
    } else if (spec->setUp && seenOther) {
      error = texts::setUpTooLate(words[0]);
    } else {
      // From the first command that is not set-up, a later clock, date, nomouse or novga is
      // refused.
      seenOther = seenOther || !spec->setUp;
      // Each line starts from a fresh Command, so no key bytes or source carry over from the line
      // before. The seen flags are copied in here and back out after the reader has run.
      Line line{raw, words, Command{}, result.script, seenClock, seenDate};
      line.command.line = lineNumber;
      error = spec->read(line, spec->op);
      seenClock = line.seenClock;
      seenDate = line.seenDate;
    }
    if (!error.empty()) {
      result.error = texts::scriptFault(scriptName, lineNumber, error);
      return result;
    }
  }
  return result;
}

}  // namespace kvz::headless
