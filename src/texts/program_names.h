// The programs' names, as they begin each line they write on the terminal.
#pragma once
#include <string>
#include <string_view>

#include "formats/joined.h"

namespace kvz::texts {

inline constexpr std::string_view gameName = "kvizotek";
inline constexpr std::string_view runnerName = "kvizotek-headless";

// One whole line on the terminal from program: its name, then message.
inline std::string programLine(std::string_view program, std::string_view message) {
  return joined({program, ": ", message, "\n"});
}

}  // namespace kvz::texts
