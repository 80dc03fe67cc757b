#include "platform/headless/script.h"

#include <charconv>
#include <map>
#include <sstream>

namespace kvz::headless {
namespace {

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool parseInt(const std::string& s, int64_t& out) {
  if (s.empty() || s.size() > 19) return false;
  const char* begin = s.data();
  if (*begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

bool parseDigits(const std::string& s, size_t pos, size_t count, int& out) {
  if (pos + count > s.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

std::string extended(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

const std::map<std::string, std::string>& keyNames() {
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> m{{"enter", "\r"},        {"esc", "\x1b"},         {"tab", "\t"},
                                         {"backspace", "\b"},    {"space", " "},          {"delete", extended(83)},
                                         {"left", extended(75)}, {"right", extended(77)}, {"up", extended(72)},
                                         {"down", extended(80)}, {"home", extended(71)},  {"end", extended(79)},
                                         {"pgup", extended(73)}, {"pgdn", extended(81)},  {"ins", extended(82)},
                                         {"f11", extended(133)}, {"f12", extended(134)}};
    for (int i = 1; i <= 10; ++i) m["f" + std::to_string(i)] = extended(58 + i);
    return m;
  }();
  return names;
}

}  // namespace

ParseResult parseScript(const std::string& text, const std::string& scriptName) {
  ParseResult result;
  Script& s = result.script;
  bool seenOther = false, seenClock = false, seenDate = false;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  auto fail = [&](const std::string& message) {
    result.error = scriptName + ":" + std::to_string(lineNumber) + ": " + message;
    return result;
  };
  while (std::getline(in, raw)) {
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::vector<std::string> words = splitWords(raw);
    if (words.empty() || words[0][0] == '#') continue;
    const std::string& name = words[0];
    const size_t argc = words.size() - 1;
    auto expectArgs = [&](size_t n) { return argc == n; };
    Command c;
    c.line = lineNumber;
    if (name == "clock" || name == "date" || name == "nomouse" || name == "novga") {
      if (seenOther) return fail("set-up command '" + name + "' after other commands");
      if (name == "clock") {
        int hh, mm, ss, cc;
        const std::string& v = argc == 1 ? words[1] : std::string();
        if (!expectArgs(1) || v.size() != 11 || v[2] != ':' || v[5] != ':' || v[8] != '.' ||
            !parseDigits(v, 0, 2, hh) || !parseDigits(v, 3, 2, mm) || !parseDigits(v, 6, 2, ss) ||
            !parseDigits(v, 9, 2, cc) || hh > 23 || mm > 59 || ss > 59)
          return fail("clock needs a time HH:MM:SS.CC");
        if (seenClock) return fail("clock given twice");
        seenClock = true;
        s.clockCentiseconds = ((hh * 60 + mm) * 60 + ss) * 100 + cc;
      } else if (name == "date") {
        int month, day;
        const std::string& v = argc == 1 ? words[1] : std::string();
        if (!expectArgs(1) || v.size() != 5 || v[2] != '-' || !parseDigits(v, 0, 2, month) ||
            !parseDigits(v, 3, 2, day) || month < 1 || month > 12 || day < 1 || day > 31)
          return fail("date needs a date MM-DD");
        if (seenDate) return fail("date given twice");
        seenDate = true;
        s.month = month;
        s.day = day;
      } else {
        if (!expectArgs(0)) return fail(name + " takes no argument");
        bool& flag = name == "nomouse" ? s.noMouse : s.noVga;
        if (flag) return fail(name + " given twice");
        flag = true;
      }
      continue;
    }
    seenOther = true;
    if (name == "key") {
      if (!expectArgs(1)) return fail("key needs one key name");
      const auto it = keyNames().find(words[1]);
      if (it != keyNames().end()) {
        c.keyBytes = it->second;
      } else if (words[1].size() == 1 && words[1][0] > ' ' && words[1][0] < 127) {
        c.keyBytes = words[1];
      } else {
        return fail("unknown key '" + words[1] + "'");
      }
      s.commands.push_back(c);
    } else if (name == "type") {
      const size_t start = raw.find("type") + 5;
      if (start > raw.size() || raw.size() <= start - 1 || raw[start - 1] != ' ')
        return fail("type needs a text after one blank");
      const std::string textToType = raw.substr(start);
      if (textToType.empty()) return fail("type needs a text after one blank");
      for (char ch : textToType) {
        if (ch < ' ' || ch > '~') return fail("type text holds a character other than printable ASCII");
        Command k = c;
        k.op = Op::key;
        k.keyBytes = std::string(1, ch);
        s.commands.push_back(k);
      }
    } else if (name == "move") {
      int64_t dx, dy;
      if (!expectArgs(2) || !parseInt(words[1], dx) || !parseInt(words[2], dy))
        return fail("move needs two whole numbers DX DY");
      if (dx < -1000000 || dx > 1000000 || dy < -1000000 || dy > 1000000) return fail("move counts out of range");
      c.op = Op::move;
      c.dx = static_cast<int>(dx);
      c.dy = static_cast<int>(dy);
      s.commands.push_back(c);
    } else if (name == "wait") {
      int64_t ms;
      if (!expectArgs(1) || !parseInt(words[1], ms)) return fail("wait needs a number of milliseconds");
      if (ms < 1 || ms > 86400000) return fail("wait must be 1 to 86400000 ms");
      c.op = Op::wait;
      c.ms = ms;
      s.commands.push_back(c);
    } else if (name == "shot" || name == "sounds") {
      if (!expectArgs(1)) return fail(name + " needs one file name");
      c.op = name == "shot" ? Op::shot : Op::sounds;
      c.file = words[1];
      s.commands.push_back(c);
    } else {
      static const std::map<std::string, Op> plain{{"press", Op::press},   {"release", Op::release},
                                                   {"rpress", Op::rpress}, {"rrelease", Op::rrelease},
                                                   {"click", Op::click},   {"close", Op::close}};
      const auto it = plain.find(name);
      if (it == plain.end()) return fail("unknown command '" + name + "'");
      if (!expectArgs(0)) return fail(name + " takes no argument");
      c.op = it->second;
      s.commands.push_back(c);
    }
  }
  return result;
}

}  // namespace kvz::headless
