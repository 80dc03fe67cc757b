// What the program writes on the text screen, before the graphics start and
// after they end: plain ASCII, as the text screen shows it.
#pragma once
#include <cctype>
#include <string>
#include <string_view>

#include "formats/joined.h"

namespace kvz::texts {

// The display cannot show 640x480 in 16 colours.
inline constexpr std::string_view onlyVga = "Samo VGA!";

// A data file that is missing or cannot be used, named in capitals whatever
// the spelling it is asked for by, as the data files are listed.
inline std::string loadFailedLine(std::string_view file) {
  std::string name(file);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return joined({"Greska prilikom ucitavanja fajla ", name});
}

// The ranking list found could not be read and was kept aside under keptAs.
inline std::string damagedListKeptLine(std::string_view file, std::string_view keptAs) {
  return joined({"Fajl ", file, " nije mogao da se procita; sacuvan je kao ", keptAs});
}

// The steps of a save that may fail, as the line below names them.
inline constexpr std::string_view fileStepOpen = "open";
inline constexpr std::string_view fileStepLock = "lock";
inline constexpr std::string_view fileStepChmod = "chmod";
inline constexpr std::string_view fileStepWrite = "write";
inline constexpr std::string_view fileStepFsync = "fsync";
inline constexpr std::string_view fileStepRename = "rename";
inline constexpr std::string_view fileStepLink = "link";

// Why a save failed where the system gave no error number.
inline constexpr std::string_view listHeldElsewhere = "the list is held by another program";
inline constexpr std::string_view noFreeNameAside = "no free name";
inline constexpr std::string_view notARegularFile = "not a regular file";

// A save of the ranking list failed at step (open, write, rename, ...) for reason.
inline std::string listNotWrittenLine(std::string_view file, std::string_view step, std::string_view reason) {
  return joined({"Greska prilikom upisa fajla ", file, " (", step, "): ", reason});
}

}  // namespace kvz::texts
