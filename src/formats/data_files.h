// The names the game asks for its data files by. A name is matched without
// regard to letter case, an exact match first; each file is asked for by one
// spelling, so that the start-up check and the load find the same file.
#pragma once
#include <string_view>

namespace kvz::datafiles {

inline constexpr std::string_view font = "C14.FNT";
inline constexpr std::string_view bank = "PITANJA.DAT";
inline constexpr std::string_view opanakPicture = "opanak.img";
inline constexpr std::string_view titlePicture = "merac.img";

}  // namespace kvz::datafiles
