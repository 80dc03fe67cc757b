// What the scripted runner writes on the terminal: a script it cannot run,
// a hang, a shot or a sound log it cannot write, commands left unrun. Plain
// ASCII, each line ending in a line feed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/joined.h"
#include "texts/program_names.h"

namespace kvz::texts {

inline std::string scriptUnreadableLine(std::string_view script) {
  return joined({script, ": cannot read the script\n"});
}

// A fault of the script, found at the line numbered lineNumber; the line
// without its line feed.
inline std::string scriptFault(std::string_view script, int lineNumber, std::string_view fault) {
  return joined({script, ":", std::to_string(lineNumber), ": ", fault});
}

// The faults of a script's line; name is the command's name.
inline constexpr std::string_view clockNeedsTime = "clock needs a time HH:MM:SS.CC";
inline constexpr std::string_view clockTwice = "clock given twice";
inline constexpr std::string_view dateNeedsDate = "date needs a date MM-DD";
inline constexpr std::string_view dateTwice = "date given twice";
inline constexpr std::string_view keyNeedsName = "key needs one key name";
inline constexpr std::string_view typeNeedsText = "type needs a text after one blank";
inline constexpr std::string_view typeTextNotAscii = "type text holds a character other than printable ASCII";
inline constexpr std::string_view typeLatinNeedsText = "typelatin needs a text after one blank";
inline constexpr std::string_view typeLatinTextUntyped =
    "typelatin text holds a character a Latin layout does not type";
inline constexpr std::string_view pasteNeedsText = "paste needs a text after one blank";
inline constexpr std::string_view pasteTextNotUtf8 = "paste text is not UTF-8";
inline constexpr std::string_view moveNeedsNumbers = "move needs two whole numbers DX DY";
inline constexpr std::string_view moveOutOfRange = "move counts out of range";
inline constexpr std::string_view waitNeedsNumber = "wait needs a number of milliseconds";
inline std::string waitOutOfRange(int64_t longestMs) {
  return joined({"wait must be 1 to ", std::to_string(longestMs), " ms"});
}
inline std::string takesNoArgument(std::string_view name) { return joined({name, " takes no argument"}); }
inline std::string givenTwice(std::string_view name) { return joined({name, " given twice"}); }
inline std::string needsFileName(std::string_view name) { return joined({name, " needs one file name"}); }
inline std::string unknownKey(std::string_view key) { return joined({"unknown key '", key, "'"}); }
inline std::string unknownCommand(std::string_view name) { return joined({"unknown command '", name, "'"}); }
inline std::string setUpTooLate(std::string_view name) {
  return joined({"set-up command '", name, "' after other commands"});
}

// The hang watch's lines, made before the watch starts: its signal handler
// only writes them.
inline std::string noWaitPointLine(int64_t seconds) {
  return programLine(runnerName,
                     joined({"no wait point for ", std::to_string(seconds), " seconds; the program hangs"}));
}
inline std::string notEndedLine(int64_t seconds) {
  return programLine(runnerName, joined({"not ended ", std::to_string(seconds),
                                         " seconds after the script's last command; the program hangs"}));
}

inline std::string commandsLeftLine(size_t count) {
  return programLine(runnerName,
                     joined({"the program ended with ", std::to_string(count), " script command(s) not run"}));
}
inline std::string shotFailedLine(std::string_view why) { return programLine(runnerName, joined({"shot: ", why})); }
inline std::string soundLogFailedLine(std::string_view file) {
  return programLine(runnerName, joined({"sounds: cannot write ", file}));
}

}  // namespace kvz::texts
