// A device on the headless backend with the built font installed, for tests
// of the screen kit below the level of whole screens.
#pragma once
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"
#include "platform/device.h"
#include "ui/font.h"
#include "ui/kit.h"

namespace kvz::test {

inline FontImage builtFont() {
  std::ifstream in(std::string(KVZ_TEST_DATA_DIR) + "/C14.FNT", std::ios::binary);
  FontImage font{};
  in.read(reinterpret_cast<char*>(font.data()), font.size());
  return font;
}

struct KitFixture {
  explicit KitFixture(const std::string& script = "") {
    headless::ParseResult r = headless::parseScript(script, "fixture");
    platform = std::make_unique<headless::HeadlessPlatform>(r.script);
    device = std::make_unique<Device>(*platform);
    kit.fontImage = builtFont();
    ui::installFont(kit, kit.fontImage, 14);
    kit.mousePresent = r.script.noMouse ? 0 : 2;
  }
  void feed(const std::string& commands) {
    platform->appendCommands(headless::parseScript(commands, "feed").script.commands);
  }
  Screen& screen() { return device->screen; }
  std::unique_ptr<headless::HeadlessPlatform> platform;
  std::unique_ptr<Device> device;
  Kit kit;
};

}  // namespace kvz::test
