#include "ranking/ranking.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "texts/text_mode_texts.h"

namespace kvz::ranking {

std::string encodeRankingLine(std::string_view entry) {
  std::string out(entry);
  for (size_t k = 0; k < out.size(); ++k)
    out[k] = static_cast<char>(static_cast<uint8_t>(out[k]) + rankingShiftBase + static_cast<int>(k));
  return out;
}

bool decodeRankingLine(std::string_view stored, std::string& entry) {
  entry.assign(stored);
  for (size_t k = 0; k < entry.size(); ++k) {
    const int v = static_cast<uint8_t>(entry[k]) - rankingShiftBase - static_cast<int>(k);
    if (v < 0) return false;
    entry[k] = static_cast<char>(v);
  }
  return true;
}

bool readRanking(Ranking& r, const std::vector<uint8_t>& file) {
  r = Ranking{};
  // Every stored byte is at least the shift base, above LF, so LF only ever
  // ends a line; CR may be a stored byte inside an entry.
  size_t start = 0;
  while (start < file.size() && r.rankingCount < rankingCapacity) {
    size_t end = start;
    while (end < file.size() && file[end] != '\n') ++end;
    size_t length = end - start;
    if (length > 0 && file[end - 1] == '\r') --length;
    const std::string_view line(reinterpret_cast<const char*>(file.data()) + start, length);
    start = end + 1;
    if (line.size() < 2) continue;
    std::string entry;
    if (!decodeRankingLine(line, entry)) {
      r = Ranking{};
      return false;
    }
    r.rankingLines[++r.rankingCount] = std::move(entry);
  }
  return true;
}

std::vector<uint8_t> writeRanking(const Ranking& r) {
  std::vector<uint8_t> out;
  for (int i = 1; i <= r.rankingCount; ++i) {
    const std::string line = encodeRankingLine(r.rankingLines[i]);
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

namespace {

// The list a stored file holds, with the lists saved beside it merged in
// (the newest as it is stored); false when the file itself cannot be read or
// decoded. Those beside it that cannot be are listed in damagedOthers.
bool listOfStoredFile(const platform::StoredFile& stored, Ranking& list, std::vector<size_t>& damagedOthers) {
  list = Ranking{};
  damagedOthers.clear();
  Ranking own;
  bool usable = false;
  switch (stored.state) {
    case platform::StoredFile::State::missing: usable = true; break;
    case platform::StoredFile::State::unreadable:
    case platform::StoredFile::State::notAFile: break;
    case platform::StoredFile::State::present: usable = readRanking(own, stored.bytes); break;
  }
  bool first = true;
  for (size_t k = 0; k < stored.others.size(); ++k) {
    Ranking part;
    if (!readRanking(part, stored.others[k])) {
      damagedOthers.push_back(k);
      continue;
    }
    if (first)
      list = std::move(part);
    else
      mergeRanking(list, part);
    first = false;
  }
  if (first)
    list = std::move(own);
  else
    mergeRanking(list, own);
  return usable;
}

// The one line the terminal shows for a failed save.
std::string saveFailure(const platform::FileError& error) {
  const std::string reason = error.errorNumber != 0 ? std::strerror(error.errorNumber) : error.reason;
  return texts::listNotWrittenLine(rankingFileName, platform::fileStepWord(error.step), reason);
}

}  // namespace

void loadRanking(Ranking& r, const std::string& dir, const platform::LockWait& waitForLock) {
  r = Ranking{};
  std::vector<size_t> damagedOthers;
  if (listOfStoredFile(platform::readStoredFile(dir, rankingFileName), r, damagedOthers) && damagedOthers.empty())
    return;
  // Looked at again under the lock: another copy may have replaced it meanwhile.
  Ranking found;
  bool usable = false;
  const platform::FileChangeResult result = platform::changeFileExclusively(
      dir, rankingFileName,
      [&](const platform::StoredFile& stored) {
        usable = listOfStoredFile(stored, found, damagedOthers);
        platform::FileChange change;
        change.setAside = !usable;
        change.othersToSetAside = damagedOthers;
        return change;
      },
      waitForLock);
  r = std::move(found);
  r.damagedListKeptAs = result.setAsideAs;
  r.listUnusable = !usable && result.setAsideAs.empty();
}

std::string saveRanking(Ranking& r, const std::string& dir, const platform::LockWait& waitForLock) {
  Ranking merged;
  std::vector<uint8_t> written;
  const platform::FileChangeResult result = platform::changeFileExclusively(
      dir, rankingFileName,
      [&](const platform::StoredFile& stored) {
        platform::FileChange change;
        change.setAside = !listOfStoredFile(stored, merged, change.othersToSetAside);
        for (const std::string& entry : r.unsavedEntries) {
          const int points = static_cast<uint8_t>(entry.back());
          if (rankingQualifies(merged, points))
            insertRankingEntry(merged, std::string_view(entry).substr(0, entry.size() - 1), points);
        }
        written = writeRanking(merged);
        // Written again, the same bytes would cost a durable save and change
        // nothing (the end of a game whose name was saved at once).
        const bool alreadyThere = stored.state == platform::StoredFile::State::present && !change.setAside &&
                                  stored.others.empty() && r.unsavedEntries.empty() && r.savedBytes == written &&
                                  stored.bytes == written;
        change.write = !alreadyThere;
        change.bytes = written;
        return change;
      },
      waitForLock);
  if (!result.setAsideAs.empty()) r.damagedListKeptAs = result.setAsideAs;
  if (result.error.failed()) return saveFailure(result.error);
  r.savedBytes = std::move(written);
  r.rankingLines = std::move(merged.rankingLines);
  r.rankingCount = merged.rankingCount;
  r.unsavedEntries.clear();
  return {};
}

void mergeRanking(Ranking& list, const Ranking& part) {
  std::vector<std::string> seen;
  for (int i = 1; i <= part.rankingCount; ++i) {
    const std::string& e = part.rankingLines[i];
    seen.push_back(e);
    const auto inPart = std::count(seen.begin(), seen.end(), e);
    const auto inList = std::count(list.rankingLines.begin() + 1, list.rankingLines.begin() + 1 + list.rankingCount, e);
    const int points = static_cast<uint8_t>(e.back());
    if (inList < inPart && rankingQualifies(list, points))
      insertRankingEntry(list, std::string_view(e).substr(0, e.size() - 1), points);
  }
}

bool rankingQualifies(const Ranking& r, int points) {
  bool result = false;
  if (r.rankingCount > 0) {
    const std::string& lastEntry = r.rankingLines[r.rankingCount];
    const int last = lastEntry.empty() ? 0 : static_cast<uint8_t>(lastEntry.back());
    result = last <= points;
  }
  if (r.rankingCount < rankingCapacity && points > 0) result = true;
  return result;
}

void insertRankingEntry(Ranking& r, std::string_view name, int points) {
  std::string entry(name);
  entry += static_cast<char>(static_cast<uint8_t>(points));
  if (r.rankingCount < rankingCapacity) ++r.rankingCount;
  r.rankingLines[r.rankingCount] = std::move(entry);
  sortRanking(r);
}

void addResult(Ranking& r, std::string_view name, int points) {
  insertRankingEntry(r, name, points);
  r.unsavedEntries.push_back(std::string(name) + static_cast<char>(static_cast<uint8_t>(points)));
}

void sortRanking(Ranking& r) {
  auto points = [&](int slot) { return static_cast<uint8_t>(r.rankingLines[slot].back()); };
  bool changed = true;
  while (changed) {
    changed = false;
    for (int i = 1; i <= r.rankingCount - 1; ++i)
      for (int j = i + 1; j <= r.rankingCount; ++j)
        if (points(i) < points(j)) {
          std::swap(r.rankingLines[i], r.rankingLines[j]);
          changed = true;
        }
  }
}

}  // namespace kvz::ranking
