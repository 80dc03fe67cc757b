// Reading and writing whole files for the data tools. A write goes to a
// temporary file beside the target and is renamed over it, so a reader (or
// the next build step) never sees half a file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kvz::toolio {

// The whole file; none when it cannot be opened or read, with error set to
// "PATH: reason".
std::optional<std::string> readFile(const std::string& path, std::string& error);

// The temporary name a write to path uses: beside it, so that the rename stays
// on one file system, and per process, so that two runs do not meet.
std::string temporaryPathFor(const std::string& path);
// Renames a finished temporary file over path; removes it when that fails.
// Returns "PATH: reason", empty on success.
std::string renameInto(const std::string& temporary, const std::string& path);
// Returns "PATH: reason", empty on success.
std::string writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kvz::toolio
