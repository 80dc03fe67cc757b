// Ranking lists for the tests: entries as the list holds them and the file
// a list is written as.
#pragma once
#include <string>
#include <vector>

#include "ranking/ranking.h"

namespace kvz::test {

// An entry: the name's bytes and one byte of points.
inline std::string entry(const std::string& name, int points) { return name + static_cast<char>(points); }

// The bytes of the ranking file that holds r.
inline std::string fileOf(const Ranking& r) {
  const std::vector<uint8_t> bytes = ranking::writeRanking(r);
  return {bytes.begin(), bytes.end()};
}

}  // namespace kvz::test
