// The ranking list: the best 20 results, each a name followed by one byte of
// points, kept in the file lista.dat with a per-character shift.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ranking_file.h"
#include "platform/file_store.h"

namespace kvz {

inline constexpr int rankingCapacity = rankingfile::capacity;
inline constexpr int rankingShiftBase = rankingfile::shiftBase;
inline constexpr const char* rankingFileName = rankingfile::fileName;

struct Ranking {
  std::array<std::string, rankingCapacity + 1> rankingLines;  // slots 1..20
  int rankingCount = 0;
  // Results this copy of the program added that the file does not hold yet.
  std::vector<std::string> unsavedEntries;
  // The name a list that could not be read or decoded was kept under.
  std::string damagedListKeptAs;
  // The list found at start could neither be read nor kept aside (it is not
  // a file, say): it stays as it is, and saves fail.
  bool listUnusable = false;
  // The bytes this copy last wrote into the file: a file found still
  // holding them, with nothing new to add, is not written again.
  std::optional<std::vector<uint8_t>> savedBytes;
};

namespace ranking {

std::string encodeRankingLine(std::string_view entry);
// Empty when a byte would decode below 0.
bool decodeRankingLine(std::string_view stored, std::string& entry);

// Reads the list from the file's bytes: a line ends at LF, with the CR
// before it (or before the end of the file) dropped; short lines are
// skipped; at most 20 entries. False, with the list empty, when a byte
// decodes below 0.
bool readRanking(Ranking& r, const std::vector<uint8_t>& file);
std::vector<uint8_t> writeRanking(const Ranking& r);

// Reads lista.dat from dir; a missing file gives the empty list. A file that
// cannot be read or decoded is kept aside under a new name (never written
// over) and the list starts empty; one that cannot be kept aside either
// sets listUnusable.
void loadRanking(Ranking& r, const std::string& dir, const platform::LockWait& waitForLock = {});
// Merges this copy's new results into lista.dat as it is on disk now, under
// the file's lock, keeping the best 20, and replaces the file whole; the list
// in memory becomes the merged one. Returns an error message, empty on success.
std::string saveRanking(Ranking& r, const std::string& dir, const platform::LockWait& waitForLock = {});

bool rankingQualifies(const Ranking& r, int points);
void insertRankingEntry(Ranking& r, std::string_view name, int points);
// A result of this copy's game: inserted, and remembered for the next save.
void addResult(Ranking& r, std::string_view name, int points);
void sortRanking(Ranking& r);
// Adds the entries of part that list lacks, by the usual rules. Lists saved
// apart hold copies of the same results: an entry part holds k times is
// taken as in list when list holds it at least k times.
void mergeRanking(Ranking& list, const Ranking& part);

}  // namespace ranking
}  // namespace kvz
