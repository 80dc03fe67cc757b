// The ranking file lista.dat: one line per entry, ended by CR LF, the name's
// bytes and one byte of points, every byte shifted up by its place.
#pragma once

namespace kvz::rankingfile {

inline constexpr int capacity = 20;
// Added to the first byte of every stored line (then one more per byte);
// small enough that the longest entry's bytes stay below 256.
inline constexpr int shiftBase = 11;
inline constexpr const char* fileName = "lista.dat";

}  // namespace kvz::rankingfile
