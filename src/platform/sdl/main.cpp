// The game in a real window.
#include "platform/sdl/sdl_platform.h"
#include "shell/command_line.h"
#include "shell/program.h"

#include <memory>

int main(int argc, char** argv) {
  const kvz::shell::Started started = kvz::shell::startFromCommandLine(argc, argv, false);
  if (started.exitStatus >= 0) return started.exitStatus;
  kvz::sdl::SdlPlatform platform;
  auto program = std::make_unique<kvz::Program>(platform);
  program->device.dataDirectory = started.line.dataDirectory;
  program->device.rankingDirectory = started.line.rankingDirectory;
  platform.setLostDisplayHandler([&program] { return kvz::shell::endWithoutDisplay(*program); });
  return kvz::shell::runProgram(*program);
}
