// The bytes a PC keyboard gives for a key: one byte for an ordinary key, a
// zero byte and the key's scan code for an extended one. Every backend
// delivers keys in this form and the event readers read them so.
#pragma once
#include <cstdint>
#include <string>

namespace kvz::pckeys {

inline constexpr uint8_t backspace = 8;
inline constexpr uint8_t tab = 9;
inline constexpr uint8_t enter = 13;
inline constexpr uint8_t escape = 27;
inline constexpr uint8_t firstPrintable = 32;  // the blank
inline constexpr uint8_t lastPrintable = 126;  // '~'

// Scan codes of the extended keys.
inline constexpr uint8_t scanBackTab = 15;  // Shift+Tab
inline constexpr uint8_t scanF1 = 59;       // F1..F10 are 59..68
inline constexpr int functionKeysInARow = 10;
inline constexpr uint8_t scanHome = 71;
inline constexpr uint8_t scanUp = 72;
inline constexpr uint8_t scanPageUp = 73;
inline constexpr uint8_t scanLeft = 75;
inline constexpr uint8_t scanRight = 77;
inline constexpr uint8_t scanEnd = 79;
inline constexpr uint8_t scanDown = 80;
inline constexpr uint8_t scanPageDown = 81;
inline constexpr uint8_t scanInsert = 82;
inline constexpr uint8_t scanDelete = 83;
inline constexpr uint8_t scanF11 = 133;
inline constexpr uint8_t scanF12 = 134;

inline std::string ordinary(uint8_t code) { return std::string(1, static_cast<char>(code)); }
inline std::string extended(uint8_t scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

}  // namespace kvz::pckeys
