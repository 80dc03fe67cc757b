// The game in a web browser.
#include <memory>

#include "platform/web/page.h"
#include "platform/web/web_platform.h"
#include "shell/program.h"

int main() {
  kvz::web::WebPlatform platform;
  auto program = std::make_unique<kvz::Program>(platform);
  platform.setCloseHandler([&program] { kvz_page_program_ended(kvz::shell::closeWindow(*program)); });
  const int status = kvz::shell::runProgram(*program);
  kvz_page_program_ended(status);
  return status;
}
