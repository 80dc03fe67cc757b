// The floor the SDL game is held against: the least an SDL2 program can do
// for the same job. It opens its window the way the game does, presents a
// first frame, then sleeps in SDL_WaitEvent; pointer motion redraws a
// pointer-sized box and sends only that rectangle, a press paints a
// button-sized box at once. It writes the same present log as the game
// (KVIZOTEK_PRESENT_LOG: monotonic time, pixels sent, microseconds from the
// press to its frame).
//
//   kvz_floor_window            the above (at a size other than the
//                               picture's, scaled into the window's pixels)
//   kvz_floor_window --tick     also redraws a meter segment every second
//   kvz_floor_window --whole    every frame converts and sends the whole picture
//   kvz_floor_window --sound    plays one short tone first, then pauses the
//                               sound device (and keeps it open) when it ends
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int width = 640, height = 480;
constexpr int pointerW = 16, pointerH = 15;  // the game's pointer: two glyph cells
constexpr int buttonW = 77, buttonH = 22;    // its first menu button
constexpr int segmentW = 16, segmentH = 11;  // one second of its meter
constexpr int toneHz = 880, toneMs = 170, toneAmplitude = 3000;
constexpr int audioRate = 44100, audioSamples = 512;
constexpr int tickMs = 1000;

int64_t nowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

struct Floor {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool software = false;
  bool whole = false;
  bool scaledOnce = false;  // the window's pixels hold a whole picture
  FILE* log = nullptr;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(width * height, 7);
  std::array<uint32_t, 16> colours{};
  SDL_Rect pending{0, 0, 0, 0};
  int64_t pressUs = 0;

  void mark(int x, int y, int w, int h) {
    const SDL_Rect r{std::max(x, 0), std::max(y, 0), std::min(w, width - std::max(x, 0)),
                     std::min(h, height - std::max(y, 0))};
    if (r.w <= 0 || r.h <= 0) return;
    if (pending.w == 0) {
      pending = r;
    } else {
      SDL_Rect u;
      SDL_UnionRect(&pending, &r, &u);
      pending = u;
    }
  }

  void fill(int x, int y, int w, int h, uint8_t colour) {
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
      for (int col = std::max(x, 0); col < std::min(x + w, width); ++col) pixels[row * width + col] = colour;
    mark(x, y, w, h);
  }

  // At a size other than the picture's: the pending rectangle scaled into
  // the window's pixels (each showing one fixed picture pixel, so a part
  // matches the whole), and only those window pixels sent.
  bool presentScaled(int outW, int outH) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    const bool sideBars = outW * height > outH * width;
    const int w = sideBars ? outH * width / height : outW, h = sideBars ? outH : outW * height / width;
    const int left = (outW - w) / 2, top = (outH - h) / 2;
    if (!scaledOnce) {
      SDL_RenderClear(renderer);
      SDL_RenderFlush(renderer);
      scaledOnce = true;
      pending = {0, 0, width, height};
    }
    // The window pixels whose picture pixel lies in the pending rectangle.
    const int x1 = (pending.x * w + width - 1) / width, x2 = ((pending.x + pending.w) * w + width - 1) / width;
    const int y1 = (pending.y * h + height - 1) / height, y2 = ((pending.y + pending.h) * h + height - 1) / height;
    for (int y = y1; y < y2; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + (top + y) * surface->pitch);
      const uint8_t* src = pixels.data() + (y * height / h) * width;
      for (int x = x1; x < x2; ++x) row[left + x] = colours[src[x * width / w]];
    }
    const SDL_Rect sent{left + x1, top + y1, x2 - x1, y2 - y1};
    SDL_UpdateWindowSurfaceRects(window, &sent, 1);
    return true;
  }

  void present() {
    if (whole) pending = {0, 0, width, height};
    if (pending.w == 0) return;
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &pending, &out, &pitch) == 0) {
      for (int y = 0; y < pending.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * pitch);
        const uint8_t* src = pixels.data() + (pending.y + y) * width + pending.x;
        for (int x = 0; x < pending.w; ++x) row[x] = colours[src[x]];
      }
      SDL_UnlockTexture(texture);
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    if (software && (outW != width || outH != height) && presentScaled(outW, outH)) {
      // drawn straight into the window's pixels
    } else if (software && outW == width && outH == height) {
      SDL_RenderCopy(renderer, texture, &pending, &pending);
      SDL_RenderFlush(renderer);
      SDL_UpdateWindowSurfaceRects(window, &pending, 1);
    } else {
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }
    if (log) {
      const int64_t t = nowUs();
      std::fprintf(log, "%lld.%06lld %d %lld\n", static_cast<long long>(t / 1000000),
                   static_cast<long long>(t % 1000000), pending.w * pending.h,
                   static_cast<long long>(pressUs ? t - pressUs : -1));
      std::fflush(log);
    }
    pending = {0, 0, 0, 0};
    pressUs = 0;
  }
};

// One short tone, then the device paused, as a program that only pauses would do.
SDL_AudioDeviceID playOneTone() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{}, have{};
  want.freq = audioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = audioSamples;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) return 0;
  std::vector<int16_t> samples(static_cast<size_t>(have.freq) * toneMs / 1000);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = (i * toneHz * 2 / static_cast<size_t>(have.freq)) % 2 ? toneAmplitude : -toneAmplitude;
  SDL_QueueAudio(device, samples.data(), static_cast<uint32_t>(samples.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(device, 0);
  return device;
}

}  // namespace

int main(int argc, char** argv) {
  bool tick = false, sound = false;
  Floor f;
  for (int i = 1; i < argc; ++i) {
    tick |= std::strcmp(argv[i], "--tick") == 0;
    f.whole |= std::strcmp(argv[i], "--whole") == 0;
    sound |= std::strcmp(argv[i], "--sound") == 0;
  }
  if (const char* log = std::getenv("KVIZOTEK_PRESENT_LOG")) f.log = std::fopen(log, "w");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.w = mode.h = 0;
  const bool fullscreen = std::getenv("KVIZOTEK_WINDOWED") == nullptr && mode.w > 0;
  const int w = fullscreen ? mode.w : width, h = fullscreen ? mode.h : height;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int at = fullscreen ? 0 : SDL_WINDOWPOS_CENTERED;
  f.window =
      SDL_CreateWindow("floor", at, at, w, h,
                       (fullscreen ? SDL_WINDOW_BORDERLESS : 0) | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!f.window) return 1;
  f.renderer = SDL_CreateRenderer(f.window, -1, SDL_RENDERER_SOFTWARE);
  if (!f.renderer) return 1;
  SDL_RendererInfo info{};
  f.software = SDL_GetRendererInfo(f.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_RenderSetLogicalSize(f.renderer, width, height);
  f.texture = SDL_CreateTexture(f.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!f.texture) return 1;
  for (int i = 0; i < 16; ++i) f.colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x111111);
  SDL_ShowCursor(SDL_DISABLE);
  f.mark(0, 0, width, height);
  f.present();

  SDL_AudioDeviceID audio = sound ? playOneTone() : 0;
  int pointerX = -1, pointerY = -1;
  uint64_t nextTick = SDL_GetTicks64() + tickMs;
  int segment = 0;
  for (;;) {
    int timeout = -1;
    if (tick) timeout = static_cast<int>(std::max<int64_t>(0, static_cast<int64_t>(nextTick - SDL_GetTicks64())));
    // Looks once in a while until the tone has played, then pauses the device.
    if (audio && SDL_GetQueuedAudioSize(audio) > 0) timeout = timeout < 0 ? 20 : std::min(timeout, 20);
    SDL_Event e;
    const bool got = timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout);
    if (audio && SDL_GetQueuedAudioSize(audio) == 0) SDL_PauseAudioDevice(audio, 1);
    if (tick && SDL_GetTicks64() >= nextTick) {
      nextTick += tickMs;
      f.fill(10 + segment++ % 40 * segmentW, 457, segmentW, segmentH, 14);
    }
    for (bool more = got; more; more = SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return 0;
      if (e.type == SDL_MOUSEMOTION) {
        if (pointerX >= 0) f.fill(pointerX, pointerY, pointerW, pointerH, 7);
        pointerX = e.motion.x;
        pointerY = e.motion.y;
        f.fill(pointerX, pointerY, pointerW, pointerH, 15);
      } else if (e.type == SDL_MOUSEBUTTONDOWN) {
        f.pressUs = nowUs();
        f.fill(30, 14, buttonW, buttonH, 8);
      } else if (e.type == SDL_MOUSEBUTTONUP) {
        f.fill(30, 14, buttonW, buttonH, 7);
      }
    }
    f.present();
  }
}
