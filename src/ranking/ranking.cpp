#include "ranking/ranking.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/device.h"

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

void readRanking(Ranking& r, const std::vector<uint8_t>& file) {
  r = Ranking{};
  size_t start = 0;
  while (start < file.size() && r.rankingCount < rankingCapacity) {
    size_t end = start;
    while (end + 1 < file.size() && !(file[end] == '\r' && file[end + 1] == '\n')) ++end;
    if (end + 1 >= file.size()) end = file.size();  // last line without CR LF
    const std::string_view line(reinterpret_cast<const char*>(file.data()) + start, end - start);
    start = end + 2;
    if (line.size() < 2) continue;
    std::string entry;
    if (!decodeRankingLine(line, entry)) {
      r = Ranking{};
      return;
    }
    r.rankingLines[++r.rankingCount] = std::move(entry);
  }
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

void loadRanking(Ranking& r, const std::string& dir) {
  const auto file = platform::readDataFile(dir, rankingFileName);
  if (!file) {
    r = Ranking{};
    return;
  }
  readRanking(r, *file);
}

std::string saveRanking(const Ranking& r, const std::string& dir) {
  namespace fs = std::filesystem;
  const fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
  const auto existing = platform::findDataFile(dir, rankingFileName);
  const fs::path target = existing ? fs::path(*existing) : base / rankingFileName;
  const fs::path temporary = base / (std::string(rankingFileName) + ".new");
  const std::vector<uint8_t> bytes = writeRanking(r);
  auto fail = [&](const char* what) {
    const std::string reason = std::strerror(errno);
    std::error_code ec;
    fs::remove(temporary, ec);
    return std::string("Greska prilikom upisa fajla ") + rankingFileName + " (" + what + "): " + reason;
  };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open");
  auto failClosing = [&](const char* what) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return fail(what);
  };
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return failClosing("write");
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return failClosing("fsync");
  if (::close(fd) != 0) return fail("close");
  if (std::rename(temporary.c_str(), target.c_str()) != 0) return fail("rename");
  // Make the rename itself durable.
  const int dirFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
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
