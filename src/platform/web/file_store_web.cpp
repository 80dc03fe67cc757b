// The file store in the browser's storage. The storage is read and written
// at once, so a change made while the page goes away is kept, and nothing
// else on the page runs between the read and the write. But another tab may
// read a copy of the storage that is a moment old, so no tab ever writes
// over a value another tab may be writing: each change is written under a
// key of its own (the file's key, "~", a number above every one seen and
// this tab's mark), and only then are the values it was made from removed.
// A value once written never changes, so whatever a tab removes it has read
// whole and carried into its own; what it did not see it leaves. Readers
// merge every value found. A file stored under its plain key, as earlier
// builds stored it, is read the same way and carried over at the first save.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/file_store.h"
#include "platform/web/page.h"

namespace kvz::platform {
namespace {

// Keys of this program's values in the site's storage.
const std::string keyPrefix = "kvizotek/";
constexpr char versionMark = '~';
// The number of a change, as many digits, so that keys sort as numbers.
constexpr int changeNumberDigits = 12;
constexpr int reasonCapacity = 200;
constexpr int tabMarkCapacity = 64;
constexpr int storeMissing = -1;
// A line of two bytes below every stored byte.
const std::vector<uint8_t> undecodable{0, 0};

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

FileError writeKey(const std::string& key, const std::vector<uint8_t>& bytes) {
  char reason[reasonCapacity] = {};
  if (kvz_page_store_write(key.c_str(), bytes.data(), static_cast<int>(bytes.size()), reason, reasonCapacity) == 0)
    return {};
  return {FileStep::write, 0, reason};
}

// The keys that begin with prefix, greatest first.
std::vector<std::string> keysWith(const std::string& prefix) {
  std::vector<char> text(static_cast<size_t>(kvz_page_store_keys(prefix.c_str(), nullptr, 0)) + 1);
  kvz_page_store_keys(prefix.c_str(), text.data(), static_cast<int>(text.size()));
  std::vector<std::string> keys;
  std::string key;
  for (const char* c = text.data(); *c; ++c) {
    if (*c != '\n') {
      key += *c;
      continue;
    }
    keys.push_back(key);
    key.clear();
  }
  if (!key.empty()) keys.push_back(key);
  std::sort(keys.rbegin(), keys.rend());
  return keys;
}

// The file as stored now: its plain key and the versions beside it.
struct Found {
  StoredFile file;
  std::vector<std::string> otherKeys;  // in the order of file.others
  long long greatestNumber = 0;
};

Found find(const std::string& key) {
  Found found;
  found.file = readKey(key);
  const std::string prefix = key + versionMark;
  for (const std::string& other : keysWith(prefix)) {
    const StoredFile version = readKey(other);
    if (version.state == StoredFile::State::missing) continue;  // removed meanwhile
    found.otherKeys.push_back(other);
    // One that cannot be read is handed on as bytes that never decode, so
    // that it is kept aside like any damaged one.
    found.file.others.push_back(version.state == StoredFile::State::present ? version.bytes : undecodable);
    found.greatestNumber = std::max(found.greatestNumber, std::atoll(other.substr(prefix.size()).c_str()));
  }
  return found;
}

// The name a damaged value is moved to: name.bad, or name.bad.1, .2, ...
std::string setAside(const std::string& from, const std::string& key, const std::string& name, FileError& error) {
  for (int n = 0; n < setAsideNameLimit; ++n) {
    const std::string suffix = setAsideSuffix(n);
    if (kvz_page_store_length((key + suffix).c_str()) != storeMissing) continue;
    char reason[reasonCapacity] = {};
    if (kvz_page_store_move(from.c_str(), (key + suffix).c_str(), reason, reasonCapacity) != 0) {
      error = {FileStep::rename, 0, reason};
      return {};
    }
    return name + suffix;
  }
  error = {FileStep::rename, 0, std::string(texts::noFreeNameAside)};
  return {};
}

std::string thisTabsMark() {
  char mark[tabMarkCapacity] = {};
  kvz_page_tab_mark(mark, tabMarkCapacity);
  return mark;
}

}  // namespace

StoredFile readStoredFile(const std::string& dir, const std::string& name) { return find(keyOf(dir, name)).file; }

// Nothing else runs between the read and the write, so there is no lock to wait for.
FileChangeResult changeFileExclusively(const std::string& dir, const std::string& name,
                                       const std::function<FileChange(const StoredFile&)>& decide,
                                       const LockWait& /*waitForLock*/) {
  FileChangeResult result;
  const std::string key = keyOf(dir, name);
  const Found found = find(key);
  const FileChange change = decide(found.file);
  if (change.setAside && found.file.state != StoredFile::State::missing) {
    result.setAsideAs = setAside(key, key, name, result.error);
    if (result.error.failed()) return result;
  }
  std::vector<bool> keptAside(found.otherKeys.size(), false);
  for (size_t k : change.othersToSetAside) {
    if (k >= found.otherKeys.size()) continue;
    const std::string keptAs = setAside(found.otherKeys[k], key, name, result.error);
    if (result.error.failed()) return result;
    keptAside[k] = true;
    if (result.setAsideAs.empty()) result.setAsideAs = keptAs;
  }
  if (!change.write) return result;
  char number[changeNumberDigits + 1];
  std::snprintf(number, sizeof number, "%0*lld", changeNumberDigits, found.greatestNumber + 1);
  result.error = writeKey(key + versionMark + number + "-" + thisTabsMark(), change.bytes);
  if (result.error.failed()) return result;
  // Everything read is in the new value now.
  for (size_t k = 0; k < found.otherKeys.size(); ++k)
    if (!keptAside[k]) kvz_page_store_remove(found.otherKeys[k].c_str());
  if (found.file.state == StoredFile::State::present && !change.setAside) kvz_page_store_remove(key.c_str());
  return result;
}

}  // namespace kvz::platform
