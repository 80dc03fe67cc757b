// The file store in the browser's storage: each file one value under its
// name. The storage is read and written at once, so a change made while the
// page goes away is kept, and nothing else on the page runs between the
// read and the write; another tab's results, saved before, are read back
// and merged.
#include <string>

#include "platform/device.h"
#include "platform/file_store.h"
#include "platform/web/page.h"

namespace kvz::platform {
namespace {

// Keys of this program's values in the site's storage.
const std::string keyPrefix = "kvizotek/";
// How many numbered names a damaged file may be kept aside under.
constexpr int setAsideNames = 1000;
constexpr int reasonCapacity = 200;
constexpr int storeMissing = -1;

std::string keyOf(const std::string& dir, const std::string& name) {
  return keyPrefix + (dir.empty() ? "" : dir + "/") + name;
}

StoredFile readKey(const std::string& key) {
  StoredFile stored;
  const int length = kvz_page_store_length(key.c_str());
  if (length == storeMissing) return stored;
  if (length < 0 || static_cast<size_t>(length) > dataFileByteLimit) {
    stored.state = StoredFile::State::unreadable;
    return stored;
  }
  stored.bytes.resize(static_cast<size_t>(length));
  kvz_page_store_read(key.c_str(), stored.bytes.data());
  stored.state = StoredFile::State::present;
  return stored;
}

std::string writeKey(const std::string& key, const std::vector<uint8_t>& bytes) {
  char reason[reasonCapacity] = {};
  if (kvz_page_store_write(key.c_str(), bytes.data(), static_cast<int>(bytes.size()), reason, reasonCapacity) == 0)
    return {};
  return std::string("write: ") + reason;
}

// name.bad, or name.bad.1, .2, ... when that is taken.
std::string setAside(const std::string& key, const std::string& name, const StoredFile& stored, std::string& error) {
  for (int n = 0; n < setAsideNames; ++n) {
    const std::string suffix = ".bad" + (n > 0 ? "." + std::to_string(n) : std::string());
    if (kvz_page_store_length((key + suffix).c_str()) != storeMissing) continue;
    error = writeKey(key + suffix, stored.bytes);
    if (!error.empty()) return {};
    kvz_page_store_remove(key.c_str());
    return name + suffix;
  }
  error = "rename: no free name";
  return {};
}

}  // namespace

StoredFile readStoredFile(const std::string& dir, const std::string& name) { return readKey(keyOf(dir, name)); }

// Nothing else runs between the read and the write, so there is no lock to wait for.
FileChangeResult changeFileExclusively(const std::string& dir, const std::string& name,
                                       const std::function<FileChange(const StoredFile&)>& decide,
                                       const LockWait& /*waitForLock*/) {
  FileChangeResult result;
  const std::string key = keyOf(dir, name);
  const StoredFile stored = readKey(key);
  const FileChange change = decide(stored);
  if (change.setAside && stored.state == StoredFile::State::present) {
    result.setAsideAs = setAside(key, name, stored, result.error);
    if (!result.error.empty()) return result;
  }
  if (change.write) result.error = writeKey(key, change.bytes);
  return result;
}

}  // namespace kvz::platform
