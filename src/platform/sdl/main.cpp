// The game in a real window.
#include "platform/sdl/sdl_platform.h"
#include "shell/program.h"

#include <memory>

int main() {
  kvz::sdl::SdlPlatform platform;
  auto program = std::make_unique<kvz::Program>(platform);
  platform.setLostDisplayHandler([&program] { return kvz::shell::endWithoutDisplay(*program); });
  return kvz::shell::runProgram(*program);
}
