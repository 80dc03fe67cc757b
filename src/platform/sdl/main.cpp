// The game in a real window.
#include "platform/sdl/sdl_platform.h"
#include "shell/program.h"

int main() {
  kvz::sdl::SdlPlatform platform;
  return kvz::shell::runProgram(platform);
}
