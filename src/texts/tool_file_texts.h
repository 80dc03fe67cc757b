// What the data tools write when a file of theirs cannot be read or written,
// each line naming the file first. Plain ASCII; why is the system's reason.
#pragma once
#include <string>
#include <string_view>

#include "formats/joined.h"

namespace kvz::texts {

inline std::string fileCannotOpen(std::string_view file, std::string_view why) {
  return joined({file, ": cannot open: ", why});
}
inline std::string fileCannotRead(std::string_view file) { return joined({file, ": cannot read"}); }
inline std::string fileCannotWrite(std::string_view file, std::string_view why) {
  return joined({file, ": cannot write: ", why});
}
// The file is written under a temporary name first, then renamed.
inline std::string temporaryCannotCreate(std::string_view file, std::string_view temporary, std::string_view why) {
  return joined({file, ": cannot create ", temporary, ": ", why});
}
inline std::string temporaryCannotWrite(std::string_view file, std::string_view temporary) {
  return joined({file, ": cannot write ", temporary});
}

}  // namespace kvz::texts
