// The ranking list: the best 20 results, each a name followed by one byte of
// points, kept in the file lista.dat with a per-character shift.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ranking_file.h"

namespace kvz {

inline constexpr int rankingCapacity = rankingfile::capacity;
inline constexpr int rankingShiftBase = rankingfile::shiftBase;
inline constexpr const char* rankingFileName = rankingfile::fileName;

struct Ranking {
  std::array<std::string, rankingCapacity + 1> rankingLines;  // slots 1..20
  int rankingCount = 0;
};

namespace ranking {

std::string encodeRankingLine(std::string_view entry);
// Empty when a byte would decode below 0.
bool decodeRankingLine(std::string_view stored, std::string& entry);

// Reads the list from the file's bytes: lines end only at CR LF; short lines
// are skipped; at most 20 entries; a byte that decodes below 0 empties the list.
void readRanking(Ranking& r, const std::vector<uint8_t>& file);
std::vector<uint8_t> writeRanking(const Ranking& r);

// Reads lista.dat from dir; a missing or unreadable file empties the list.
void loadRanking(Ranking& r, const std::string& dir);
// Writes lista.dat so that the file on disk is at every moment either the
// whole old list or the whole new one. Returns an error message, empty on success.
std::string saveRanking(const Ranking& r, const std::string& dir);

bool rankingQualifies(const Ranking& r, int points);
void insertRankingEntry(Ranking& r, std::string_view name, int points);
void sortRanking(Ranking& r);

}  // namespace ranking
}  // namespace kvz
