// The runner's script: set-up commands, then input, time and output commands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kvz::headless {

enum class Op { key, move, press, release, rpress, rrelease, click, wait, close, shot, sounds };

struct Command {
  Op op = Op::key;
  int line = 0;
  std::string keyBytes;  // key: the bytes the keyboard delivers; a paste: the text
  // key: a letter typed on a Latin layout, or text pasted.
  TypedKey::Source keySource = TypedKey::Source::key;
  int dx = 0, dy = 0;  // move
  int64_t ms = 0;      // wait
  std::string file;    // shot, sounds
};

struct Script {
  int64_t clockCentiseconds = 12 * centisecondsPerHour;  // noon
  int month = 1, day = 1;
  bool noMouse = false;
  bool noVga = false;
  std::vector<Command> commands;  // type is already split into keys
};

struct ParseResult {
  Script script;
  std::string error;  // "SCRIPT:LINE: message", empty when the script is sound
};

ParseResult parseScript(const std::string& text, const std::string& scriptName);

}  // namespace kvz::headless
