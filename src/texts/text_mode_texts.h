// What the program writes on the text screen, before the graphics start and
// after they end: plain ASCII, as the text screen shows it.
#pragma once
#include <string>
#include <string_view>

#include "formats/joined.h"

namespace kvz::texts {

// The display cannot show 640x480 in 16 colours.
inline constexpr std::string_view onlyVga = "Samo VGA!";

// A data file that is missing or cannot be used.
inline std::string loadFailedLine(std::string_view file) { return joined({"Greska prilikom ucitavanja fajla ", file}); }

// The ranking list found could not be read and was kept aside under keptAs.
inline std::string damagedListKeptLine(std::string_view file, std::string_view keptAs) {
  return joined({"Fajl ", file, " nije mogao da se procita; sacuvan je kao ", keptAs});
}

// A save of the ranking list failed at step (open, write, rename, ...) for reason.
inline std::string listNotWrittenLine(std::string_view file, std::string_view step, std::string_view reason) {
  return joined({"Greska prilikom upisa fajla ", file, " (", step, "): ", reason});
}

}  // namespace kvz::texts
