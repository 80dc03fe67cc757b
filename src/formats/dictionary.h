// The text dictionary of the question bank: single bytes standing for
// frequent letter groups.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvz {

struct DictionaryEntry {
  uint8_t code;
  std::string_view text;
};

extern const std::array<DictionaryEntry, 108> textDictionary;

// One pass: every byte that is a code becomes its text (first entry in table
// order), every other byte stays.
std::string expandText(std::string_view text);

}  // namespace kvz
