// The game in a web browser.
#include "platform/web/page.h"
#include "platform/web/web_platform.h"
#include "shell/program.h"

int main() {
  kvz::web::WebPlatform platform;
  const int status = kvz::shell::runProgram(platform);
  kvz_page_program_ended(status);
  return status;
}
