// The ranking file lista.dat: what the game reads from it holds at most 20
// entries of at least two bytes, survives writing and reading back, and takes
// a new entry.
#include <vector>

#include "fuzz_target.h"
#include "ranking/ranking.h"

KVZ_FUZZ_TARGET {
  using namespace kvz;
  Ranking r;
  ranking::readRanking(r, std::vector<uint8_t>(data, data + size));
  KVZ_FUZZ_CHECK(r.rankingCount >= 0 && r.rankingCount <= rankingCapacity);
  for (int i = 1; i <= rankingCapacity; ++i) {
    if (i <= r.rankingCount)
      KVZ_FUZZ_CHECK(r.rankingLines[i].size() >= 2);
    else
      KVZ_FUZZ_CHECK(r.rankingLines[i].empty());
  }

  Ranking back;
  ranking::readRanking(back, ranking::writeRanking(r));
  KVZ_FUZZ_CHECK(back.rankingCount == r.rankingCount);
  for (int i = 1; i <= r.rankingCount; ++i) KVZ_FUZZ_CHECK(back.rankingLines[i] == r.rankingLines[i]);

  const int points = size > 0 ? data[0] % 151 : 0;
  if (ranking::rankingQualifies(r, points)) {
    ranking::insertRankingEntry(r, "IGRA^", points);
    for (int i = 2; i <= r.rankingCount; ++i)
      KVZ_FUZZ_CHECK(static_cast<uint8_t>(r.rankingLines[i - 1].back()) >=
                     static_cast<uint8_t>(r.rankingLines[i].back()));
  }
  return 0;
}
