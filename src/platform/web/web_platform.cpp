#include "platform/web/web_platform.h"

#include <algorithm>
#include <cmath>

#include "platform/web/page.h"

namespace kvz::web {
namespace {

// A changed picture is shown at most once a display frame; with nothing
// happening the wait sleeps this long before the program looks at its
// clocks again.
constexpr double frameMs = 1000.0 / 60;
constexpr int idleWaitMs = 50;
// Room for the browser's longest key name.
constexpr int keyNameCapacity = 64;

}  // namespace

bool WebPlatform::openGraphics() {
  graphics_ = kvz_page_show_picture() != 0;
  presentedVersion_ = ~0ULL;
  return graphics_;
}

void WebPlatform::closeGraphics() {
  graphics_ = false;
  kvz_page_show_text();
}

void WebPlatform::writeText(std::string_view bytes) {
  kvz_page_write_text(bytes.data(), static_cast<int>(bytes.size()));
}

void WebPlatform::pumpEvents() {
  int fields[page_event_fields] = {};
  char text[keyNameCapacity];
  for (;;) {
    const int kind = kvz_page_next_event(fields, text, keyNameCapacity);
    if (kind == page_event_none) break;
    switch (kind) {
      case page_event_key: keyDown(input_, text); break;
      case page_event_text: typeText(input_, text); break;
      case page_event_pointer: pointerAt(input_, fields[0], fields[1]); break;
      case page_event_button_down: button(input_, fields[0], true, kvz_page_now_ms()); break;
      case page_event_button_up: button(input_, fields[0], false, kvz_page_now_ms()); break;
      case page_event_close: closeRequested_ = true; break;
      default: break;
    }
  }
}

void WebPlatform::present(const Screen& screen) {
  // Only the rectangle that changed is handed over, so that the browser
  // repaints no more of the page than that.
  int left = 0, top = 0, right = screenWidth - 1, bottom = screenHeight - 1;
  if (screen.palette == shownPalette_) {
    top = screenHeight;
    bottom = -1;
    left = screenWidth;
    right = -1;
    for (int y = 0; y < screenHeight; ++y) {
      const size_t row = static_cast<size_t>(y) * screenWidth;
      for (int x = 0; x < screenWidth; ++x) {
        if (screen.pixels[row + x] == shownPixels_[row + x]) continue;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  presentedVersion_ = screen.version;
  lastPresentMs_ = kvz_page_now_ms();
  if (bottom < top) return;
  // Canvas pixels are bytes R, G, B, A in memory order.
  std::array<uint32_t, 16> colours{};
  constexpr uint32_t opaque = 0xFF000000u;
  for (size_t i = 0; i < colours.size(); ++i) {
    const Rgb6 c = screen.palette[i];
    colours[i] = opaque | (uint32_t{expand6to8(c.b)} << 16) | (uint32_t{expand6to8(c.g)} << 8) | expand6to8(c.r);
  }
  for (int y = top; y <= bottom; ++y) {
    const size_t row = static_cast<size_t>(y) * screenWidth;
    for (int x = left; x <= right; ++x) rgba_[row + x] = colours[screen.pixels[row + x] & 15];
  }
  kvz_page_present(rgba_.data(), left, top, right - left + 1, bottom - top + 1);
  shownPixels_ = screen.pixels;
  shownPalette_ = screen.palette;
}

void WebPlatform::waitPoint(const Screen& screen) {
  passStarts(input_);
  pumpEvents();
  if (closeRequested_) throw WindowClosed{};
  int sleepMs = idleWaitMs;
  if (graphics_ && screen.version != presentedVersion_) {
    const double due = lastPresentMs_ + frameMs;
    const double now = kvz_page_now_ms();
    if (now >= due) {
      present(screen);
    } else {
      sleepMs = static_cast<int>(std::ceil(due - now));
    }
  }
  // Input wakes the wait at once; the time-out only bounds how late a tick
  // or a clock the program watches is seen.
  kvz_page_wait(sleepMs);
  pumpEvents();
  if (closeRequested_) throw WindowClosed{};
}

int64_t WebPlatform::monotonicMs() { return static_cast<int64_t>(kvz_page_now_ms()); }

std::string WebPlatform::pollKey() {
  pumpEvents();
  return nextKey(input_);
}

void WebPlatform::readMouseMotion(int& dx, int& dy) { readMotion(input_, dx, dy); }

void WebPlatform::pointerPlaced(int x, int y) { web::pointerPlaced(input_, x, y); }

int WebPlatform::readMouseButtons() { return readButtons(input_, kvz_page_now_ms()); }

void WebPlatform::sound(int hz, double ms) { kvz_page_sound(hz, ms); }

int64_t WebPlatform::centisecondsSinceMidnight() {
  int t[page_time_fields] = {};
  kvz_page_local_time(t);
  constexpr int msPerCentisecond = 10;
  return ((int64_t{t[page_time_hour]} * 60 + t[page_time_minute]) * 60 + t[page_time_second]) * 100 +
         t[page_time_ms] / msPerCentisecond;
}

MonthDay WebPlatform::currentDate() {
  int t[page_time_fields] = {};
  kvz_page_local_time(t);
  return {t[page_time_month], t[page_time_day]};
}

}  // namespace kvz::web
