// What the real window's backend says: the window's title, and the lines it
// writes on the terminal, each after the program's name.
#pragma once
#include <string_view>

namespace kvz::texts {

// UTF-8, as the desktop entry names the game.
inline constexpr std::string_view windowTitle = "КВИЗОТЕК";

inline constexpr std::string_view noDisplay =
    "there is no display to show the game on (DISPLAY or WAYLAND_DISPLAY names none); start it in a desktop session";
inline constexpr std::string_view noSoundDevice = "no sound device, playing silently";

}  // namespace kvz::texts
