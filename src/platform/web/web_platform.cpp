#include "platform/web/web_platform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/web/page.h"

namespace kvz::web {
namespace {

// A changed picture is shown at most once a display frame.
constexpr double frameMs = 1000.0 / 60;
// Room for the browser's longest key name, and for a paste (the page cuts
// a longer one, far beyond what the name field holds).
constexpr int eventTextCapacity = 1024;

}  // namespace

bool WebPlatform::openGraphics() {
  graphics_ = kvz_page_show_picture() != 0;
  presentedVersion_ = ~0ULL;
  unpresented_ = wholeScreen;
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
  char text[eventTextCapacity];
  for (;;) {
    const int kind = kvz_page_next_event(fields, text, eventTextCapacity);
    if (kind == page_event_none) break;
    switch (kind) {
      case page_event_key: keyDown(input_, text); break;
      case page_event_text: typeText(input_, text); break;
      case page_event_paste: paste(input_, text); break;
      case page_event_pointer: pointerAt(input_, fields[0], fields[1]); break;
      case page_event_button_down: button(input_, fields[0], true, kvz_page_now_ms(), fields[1] != 0); break;
      case page_event_button_up: button(input_, fields[0], false, kvz_page_now_ms()); break;
      case page_event_close: closeRequested_ = true; break;
      default: break;
    }
  }
}

void WebPlatform::present(const Screen& screen) {
  presentedVersion_ = screen.version;
  lastPresentMs_ = kvz_page_now_ms();
  // Only the rectangle that changed is converted and handed over, so that
  // the browser repaints no more of the page than that.
  const Rect r = unpresented_;
  unpresented_ = Rect{};
  if (r.empty()) return;
  // Canvas pixels are bytes R, G, B, A in memory order.
  std::array<uint32_t, colourCount> colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = packedPixel(screen.palette[i], rgbaBytes);
  // Packed row after row, so that the page copies just these pixels.
  size_t out = 0;
  for (int y = r.y1; y <= r.y2; ++y) {
    const size_t row = static_cast<size_t>(y) * screenWidth;
    for (int x = r.x1; x <= r.x2; ++x) rgba_[out++] = colours[screen.pixels[row + x] & colourMask];
  }
  kvz_page_present(rgba_.data(), r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
}

void WebPlatform::closePage() {
  closing_ = true;
  if (closeHandler_) closeHandler_();
  // The page is going away; the program's stack stays asleep here for good.
  for (;;) kvz_page_wait(page_wait_for_input);
}

void WebPlatform::waitPoint(const Screen& screen, int64_t wakeByMs) {
  // The close handler's own waits do not wait: the page is going away.
  if (closing_) return;
  // A press delivered with the button already up, or a key read: the next
  // pass must see them released without waiting for more input.
  const bool releaseWaiting = passStarts(input_);
  pumpEvents();
  if (closeRequested_) closePage();
  unpresented_ = unite(unpresented_, screen.changed);
  int64_t wakeAt = wakeByMs;
  if (graphics_ && screen.version != presentedVersion_) {
    const double due = lastPresentMs_ + frameMs;
    if (kvz_page_now_ms() >= due)
      present(screen);
    else
      wakeAt = std::min(wakeAt, static_cast<int64_t>(std::ceil(due)));
  }
  // Give the browser its thread back until input arrives or the next moment
  // the program waits for (none: input alone ends the wait).
  int sleepMs = page_wait_for_input;
  if (releaseWaiting) {
    sleepMs = 0;
  } else if (wakeAt != noDeadline) {
    const int64_t ms = wakeAt - monotonicMs();
    sleepMs = static_cast<int>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int>::max()));
  }
  kvz_page_wait(sleepMs);
  pumpEvents();
  if (closeRequested_) closePage();
}

int64_t WebPlatform::monotonicMs() { return static_cast<int64_t>(kvz_page_now_ms()); }

std::string WebPlatform::pollKey() {
  pumpEvents();
  return nextKey(input_);
}

TypedKey WebPlatform::pollTypedKey() {
  pumpEvents();
  return nextTypedKey(input_);
}

void WebPlatform::readMouseMotion(int& dx, int& dy) { readMotion(input_, dx, dy); }

void WebPlatform::pointerPlaced(int x, int y) { web::pointerPlaced(input_, x, y); }

int WebPlatform::readMouseButtons() { return readButtons(input_, kvz_page_now_ms()); }

void WebPlatform::sound(int hz, double ms) { kvz_page_sound(hz, ms); }

void WebPlatform::tellBesidePicture(std::string_view utf8, int forMs) {
  const std::string text(utf8);
  kvz_page_notice(text.c_str(), forMs);
}

int64_t WebPlatform::centisecondsSinceMidnight() {
  int t[page_time_fields] = {};
  kvz_page_local_time(t);
  return ((int64_t{t[page_time_hour]} * minutesPerHour + t[page_time_minute]) * secondsPerMinute +
          t[page_time_second]) *
             centisecondsPerSecond +
         t[page_time_ms] / msPerCentisecond;
}

MonthDay WebPlatform::currentDate() {
  int t[page_time_fields] = {};
  kvz_page_local_time(t);
  return {t[page_time_month], t[page_time_day]};
}

}  // namespace kvz::web
