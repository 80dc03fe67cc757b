// One entry point per reader. Under libFuzzer it is LLVMFuzzerTestOneInput;
// the replay test builds every target into one program, each under its own
// name (KVZ_FUZZ_ENTRY), and feeds it the saved inputs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef KVZ_FUZZ_ENTRY
#define KVZ_FUZZ_ENTRY LLVMFuzzerTestOneInput
#endif
#define KVZ_FUZZ_TARGET extern "C" int KVZ_FUZZ_ENTRY(const uint8_t* data, size_t size)

// A result that is not sane counts as a crash, with or without sanitizers.
#define KVZ_FUZZ_CHECK(cond)                                                        \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)
