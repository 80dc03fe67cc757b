// The file store on a POSIX file system: the lock is an flock on the file's
// directory, so it goes with the process that holds it, however that ends.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/device.h"
#include "platform/file_store.h"
#include "formats/joined.h"

namespace kvz::platform {
namespace {
namespace fs = std::filesystem;

// Beside the file, a new file of ours ends in this followed by six letters.
constexpr const char* temporaryInfix = ".new-";
constexpr std::string_view temporaryLetters = "XXXXXX";  // mkostemp's own
constexpr mode_t newFileMode = 0644;
constexpr mode_t permissionBits = 07777;  // the set-id and sticky bits among them
// A file that grows while it is read is read on in steps of this.
constexpr size_t growthStepBytes = 4096;

FileError failure(FileStep step, int error) { return {step, error, {}}; }

// Owns one descriptor.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// A pipe or a device is never opened: opening one may wait for a writer or
// set the device going.
StoredFile readStored(const fs::path& path, mode_t& mode) {
  StoredFile stored;
  struct stat info {};
  if (path.empty()) {
    stored.state = StoredFile::State::notAFile;  // a loop of links
    return stored;
  }
  if (::lstat(path.c_str(), &info) != 0) {
    stored.state = errno == ENOENT ? StoredFile::State::missing : StoredFile::State::unreadable;
    return stored;
  }
  if (!S_ISREG(info.st_mode)) {
    stored.state = StoredFile::State::notAFile;
    return stored;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    stored.state = errno == ENOENT ? StoredFile::State::missing : StoredFile::State::unreadable;
    return stored;
  }
  const Descriptor file(fd);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    stored.state = StoredFile::State::notAFile;  // replaced since the look
    return stored;
  }
  mode = info.st_mode & permissionBits;
  if (static_cast<uintmax_t>(info.st_size) > dataFileByteLimit) {
    stored.state = StoredFile::State::unreadable;
    return stored;
  }
  stored.bytes.resize(static_cast<size_t>(info.st_size));
  size_t got = 0;
  for (;;) {
    if (got == stored.bytes.size()) stored.bytes.resize(got + growthStepBytes);  // grown since the stat
    const ssize_t n = ::read(fd, stored.bytes.data() + got, stored.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || got + static_cast<size_t>(n) > dataFileByteLimit) {
      stored = StoredFile{};
      stored.state = StoredFile::State::unreadable;
      return stored;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  stored.bytes.resize(got);
  stored.state = StoredFile::State::present;
  return stored;
}

bool nameTaken(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// name.bad, or name.bad.1, .2, ... when that is taken.
std::string setAside(const fs::path& path, FileError& error) {
  for (int n = 0; n < setAsideNameLimit; ++n) {
    fs::path candidate = path;
    candidate += setAsideSuffix(n);
    if (nameTaken(candidate)) continue;
    if (std::rename(path.c_str(), candidate.c_str()) != 0) {
      error = failure(FileStep::rename, errno);
      return {};
    }
    return candidate.filename().string();
  }
  error = {FileStep::rename, 0, std::string(texts::noFreeNameAside)};
  return {};
}

// New files of ours left by a copy that ended while writing; only a copy
// holding the lock writes one, so under the lock every such file is stale.
void removeStaleNewFiles(const fs::path& path) {
  const std::string prefix = path.filename().string() + temporaryInfix;
  std::error_code ec;
  for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (candidate.size() != prefix.size() + temporaryLetters.size() || candidate.compare(0, prefix.size(), prefix) != 0)
      continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
      ::unlink(it->path().c_str());
  }
}

FileError writeWhole(int fd, const std::vector<uint8_t>& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failure(FileStep::write, n == 0 ? ENOSPC : errno);
    written += static_cast<size_t>(n);
  }
  return {};
}

FileError replaceWith(const fs::path& path, const std::vector<uint8_t>& bytes, mode_t mode) {
  std::string temporary = joined({path.string(), temporaryInfix, temporaryLetters});
  // Made new and exclusively: an existing name, a link among them, is never opened.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return failure(FileStep::open, errno);
  FileError error;
  {
    const Descriptor file(fd);
    if (::fchmod(fd, mode) != 0) error = failure(FileStep::chmod, errno);
    if (!error.failed()) error = writeWhole(fd, bytes);
    if (!error.failed() && ::fsync(fd) != 0) error = failure(FileStep::fsync, errno);
  }
  if (!error.failed() && std::rename(temporary.c_str(), path.c_str()) != 0) error = failure(FileStep::rename, errno);
  if (error.failed()) ::unlink(temporary.c_str());
  return error;
}

constexpr int linkHopLimit = 40;

// The file's path: its name in other letter case if that is what there is,
// and a symbolic link followed to its target, existing or not. Empty for a
// loop of links.
fs::path pathOf(const std::string& dir, const std::string& name) {
  const auto found = findDataFile(dir, name);
  fs::path path = found ? fs::path(*found) : (dir.empty() ? fs::path(".") : fs::path(dir)) / name;
  std::error_code ec;
  for (int hops = 0; fs::is_symlink(path, ec); ++hops) {
    const fs::path target = fs::read_symlink(path, ec);
    if (ec || hops == linkHopLimit) return {};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// Another copy's save holds the lock for a moment; so a short wait comes
// first, in real time, and only then waitForLock (or, without it, a wait
// bounded for a program that is ending).
FileError takeLock(int fd, const LockWait& waitForLock) {
  using Clock = std::chrono::steady_clock;
  constexpr auto quickWait = std::chrono::milliseconds(50);
  constexpr auto pause = std::chrono::milliseconds(1);
  const auto start = Clock::now();
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return failure(FileStep::lock, errno);
    const auto waited = Clock::now() - start;
    bool again = true;
    if (waited >= quickWait) {
      if (waitForLock)
        again = waitForLock();
      else
        again = waited < std::chrono::milliseconds(lockWaitWhileEndingMs);
    }
    if (!again) return {FileStep::lock, 0, std::string(texts::listHeldElsewhere)};
    if (!waitForLock || waited < quickWait) std::this_thread::sleep_for(pause);
  }
}

}  // namespace

StoredFile readStoredFile(const std::string& dir, const std::string& name) {
  mode_t mode = newFileMode;
  return readStored(pathOf(dir, name), mode);
}

FileChangeResult changeFileExclusively(const std::string& dir, const std::string& name,
                                       const std::function<FileChange(const StoredFile&)>& decide,
                                       const LockWait& waitForLock) {
  FileChangeResult result;
  // Saved through a link, so that the link stays and its target is replaced.
  const fs::path path = pathOf(dir, name);
  if (path.empty()) {
    result.error = failure(FileStep::link, ELOOP);
    return result;
  }
  const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const Descriptor lock(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (lock.fd < 0) {
    result.error = failure(FileStep::open, errno);
    return result;
  }
  result.error = takeLock(lock.fd, waitForLock);
  if (result.error.failed()) return result;
  mode_t mode = newFileMode;
  const StoredFile stored = readStored(path, mode);
  const FileChange change = decide(stored);
  if (stored.state == StoredFile::State::notAFile) {
    if (change.setAside || change.write) result.error = {FileStep::open, 0, std::string(texts::notARegularFile)};
    return result;
  }
  if (change.setAside && stored.state != StoredFile::State::missing) {
    result.setAsideAs = setAside(path, result.error);
    if (result.error.failed()) return result;
  }
  if (change.write) {
    removeStaleNewFiles(path);
    result.error = replaceWith(path, change.bytes, mode);
    if (!result.error.failed()) ::fsync(lock.fd);  // the rename itself made durable
  }
  return result;
}

}  // namespace kvz::platform
