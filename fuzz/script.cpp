// The scripted runner's script: a script is either refused with
// "SCRIPT:LINE: message" or read into commands within the stated ranges.
#include <string>

#include "fuzz_target.h"
#include "platform/headless/script.h"

KVZ_FUZZ_TARGET {
  using namespace kvz::headless;
  const ParseResult r = parseScript(std::string(reinterpret_cast<const char*>(data), size), "run.txt");
  if (!r.error.empty()) {
    KVZ_FUZZ_CHECK(r.error.starts_with("run.txt:"));
    return 0;
  }
  const Script& s = r.script;
  KVZ_FUZZ_CHECK(s.clockCentiseconds >= 0 && s.clockCentiseconds < 24 * 360000);
  KVZ_FUZZ_CHECK(s.month >= 1 && s.month <= 12 && s.day >= 1 && s.day <= 31);
  for (const Command& c : s.commands) {
    KVZ_FUZZ_CHECK(c.line >= 1);
    switch (c.op) {
      case Op::key:
        // A paste holds its whole text; a key is one byte, or 0 and a scan code.
        if (c.keySource == kvz::TypedKey::Source::paste)
          KVZ_FUZZ_CHECK(!c.keyBytes.empty());
        else
          KVZ_FUZZ_CHECK(c.keyBytes.size() == 1 || (c.keyBytes.size() == 2 && c.keyBytes[0] == '\0'));
        break;
      case Op::wait: KVZ_FUZZ_CHECK(c.ms >= 1 && c.ms <= 86400000); break;
      case Op::shot:
      case Op::sounds: KVZ_FUZZ_CHECK(!c.file.empty()); break;
      default: break;
    }
  }
  return 0;
}
