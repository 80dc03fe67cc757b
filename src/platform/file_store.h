// The one file the program writes, kept so that nothing in it is lost: read,
// changed and replaced as one step that no other copy of the program running
// at the same time can come between, and replaced whole or not at all.
// Each kind of machine has its own implementation, chosen when it is built.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/joined.h"
#include "texts/text_mode_texts.h"

namespace kvz {
struct Device;
}

namespace kvz::platform {

struct StoredFile {
  // notAFile: something else has the name (a pipe, a device, a directory,
  // a loop of links): it is never opened, moved aside or written over.
  enum class State { missing, unreadable, notAFile, present };
  State state = State::missing;
  std::vector<uint8_t> bytes;  // when present
  // In the browser: the lists tabs have saved beside the file, newest
  // first, each to be merged in; a change that writes replaces them all.
  std::vector<std::vector<uint8_t>> others;
};

// What to do with the file as it was found.
struct FileChange {
  // Move the file found out of the way under a new name before writing,
  // so that a file the program cannot use is never overwritten.
  bool setAside = false;
  bool write = false;
  std::vector<uint8_t> bytes;  // the new contents, when write is set
  // Of StoredFile::others, those that could not be used: kept aside, as the
  // file itself is, instead of being replaced.
  std::vector<size_t> othersToSetAside;
};

// The step of a change of the file that failed; none when none did.
enum class FileStep { none, open, lock, chmod, write, fsync, rename, link };

// The step's name in the line that tells the failure.
inline std::string_view fileStepWord(FileStep step) {
  switch (step) {
    case FileStep::none: break;
    case FileStep::open: return texts::fileStepOpen;
    case FileStep::lock: return texts::fileStepLock;
    case FileStep::chmod: return texts::fileStepChmod;
    case FileStep::write: return texts::fileStepWrite;
    case FileStep::fsync: return texts::fileStepFsync;
    case FileStep::rename: return texts::fileStepRename;
    case FileStep::link: return texts::fileStepLink;
  }
  return {};
}

// Why a change of the file failed: the step that failed and the system's
// error number, or the reason in words where no error number tells it.
struct FileError {
  FileStep step = FileStep::none;
  int errorNumber = 0;  // errno, when the system gave one
  std::string reason;   // when it did not: from the texts, or the browser's own words
  bool failed() const { return step != FileStep::none; }
};

struct FileChangeResult {
  FileError error;
  std::string setAsideAs;  // the name the old file now has, when it was set aside
};

// Called while another program holds the file's lock, between two tries:
// waits a little and says whether to try again. May throw what a wait point
// throws.
using LockWait = std::function<bool()>;

// How long a save waits for a lock that another program holds: at the wait
// points, so that the window keeps answering, and when the program is
// ending (the window closed) in real time without them.
inline constexpr int64_t lockWaitLimitMs = 3000;
inline constexpr int64_t lockWaitWhileEndingMs = 600;
inline constexpr int64_t lockRetryMs = 20;

// A file that cannot be used is set aside under its name followed by the
// first free one of setAsideNameLimit suffixes: .bad, .bad.1, .bad.2, ...
inline constexpr int setAsideNameLimit = 1000;
inline std::string setAsideSuffix(int n) {
  constexpr std::string_view mark = ".bad";
  return n > 0 ? joined({mark, ".", std::to_string(n)}) : std::string(mark);
}

// Waits at the device's wait points, at most lockWaitLimitMs on its clock.
LockWait lockWaitAtWaitPoints(Device& d);

// The file in dir named name (letter case aside) as it is now, without the lock.
StoredFile readStoredFile(const std::string& dir, const std::string& name);

// Takes the file's lock, reads the file in dir named name as it is now,
// lets decide choose the change, carries it out and lets go of the lock. A
// new file is written beside the old one under a name of its own and renamed
// into its place; a file that is a symbolic link is replaced at its target.
// A lock held by another program is waited for with waitForLock, or without
// it (empty) for at most lockWaitWhileEndingMs; then the change fails.
// Something that is not a file is never changed: the change fails.
FileChangeResult changeFileExclusively(const std::string& dir, const std::string& name,
                                       const std::function<FileChange(const StoredFile&)>& decide,
                                       const LockWait& waitForLock = {});

}  // namespace kvz::platform
