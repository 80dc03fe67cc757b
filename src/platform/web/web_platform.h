// The browser backend: the picture on a canvas, the keyboard, mouse and
// touch through the page, the speaker through Web Audio, the browser's
// clock. The wait point is where the program gives the browser back its
// thread (Asyncify), so the program's wait loops stay as they are.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/web/web_input.h"

namespace kvz::web {

class WebPlatform final : public Platform {
 public:
  // Leaving the page ends the program from whatever wait it is in: the wait
  // point runs this (the program's window-close path) and the program goes
  // no further. The browser build has no exceptions to unwind its loops.
  void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

  bool openGraphics() override;
  void closeGraphics() override;
  void writeText(std::string_view bytes) override;
  void waitPoint(const Screen& screen, int64_t wakeByMs) override;
  int64_t monotonicMs() override;
  std::string pollKey() override;
  TypedKey pollTypedKey() override;
  int detectMouse() override { return 2; }
  void readMouseMotion(int& dx, int& dy) override;
  void pointerPlaced(int x, int y) override;
  int readMouseButtons() override;
  bool pressIsTouch() override { return input_.leftPressTouch; }
  void tellBesidePicture(std::string_view utf8, int forMs) override;
  bool keepsFilesInBrowser() const override { return true; }
  void sound(int hz, double ms) override;
  int64_t centisecondsSinceMidnight() override;
  MonthDay currentDate() override;

 private:
  void pumpEvents();
  void present(const Screen& screen);
  [[noreturn]] void closePage();

  WebInput input_;
  bool closeRequested_ = false;
  bool closing_ = false;  // the close handler is running
  std::function<void()> closeHandler_;
  bool graphics_ = false;
  uint64_t presentedVersion_ = ~0ULL;
  double lastPresentMs_ = -1e9;
  std::vector<uint32_t> rgba_ = std::vector<uint32_t>(static_cast<size_t>(screenWidth) * screenHeight);
  // What has changed since the canvas was last drawn.
  Rect unpresented_;
};

}  // namespace kvz::web
