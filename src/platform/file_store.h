// The one file the program writes, kept so that nothing in it is lost: read,
// changed and replaced as one step that no other copy of the program running
// at the same time can come between, and replaced whole or not at all.
// Each kind of machine has its own implementation, chosen when it is built.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvz::platform {

struct StoredFile {
  enum class State { missing, unreadable, present };
  State state = State::missing;
  std::vector<uint8_t> bytes;  // when present
};

// What to do with the file as it was found.
struct FileChange {
  // Move the file found out of the way under a new name before writing,
  // so that a file the program cannot use is never overwritten.
  bool setAside = false;
  bool write = false;
  std::vector<uint8_t> bytes;  // the new contents, when write is set
};

struct FileChangeResult {
  std::string error;      // empty on success
  std::string setAsideAs;  // the name the old file now has, when it was set aside
};

// The file in dir named name (letter case aside) as it is now, without the lock.
StoredFile readStoredFile(const std::string& dir, const std::string& name);

// Takes the file's lock, reads the file in dir named name as it is now,
// lets decide choose the change, carries it out and lets go of the lock. A
// new file is written beside the old one under a name of its own and renamed
// into its place; a file that is a symbolic link is replaced at its target.
FileChangeResult changeFileExclusively(const std::string& dir, const std::string& name,
                                       const std::function<FileChange(const StoredFile&)>& decide);

}  // namespace kvz::platform
