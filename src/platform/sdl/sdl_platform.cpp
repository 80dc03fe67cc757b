#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "formats/encoding.h"
#include "platform/pc_keys.h"
#include "texts/program_names.h"
#include "texts/window_texts.h"
#include "platform/sdl/scaled_picture.h"
#include "window_icon.h"

namespace kvz::sdl {
namespace {

constexpr uint64_t clickLatchMs = 250;
// How long after its last queued sample the sound device is kept open, so
// that what the driver still holds is heard before the device closes.
constexpr int64_t audioTailMs = 100;

constexpr int64_t usPerSecond = 1000000, nsPerUs = 1000;
constexpr int64_t nsPerCentisecond = 10000000;
constexpr double msPerSecond = 1000.0;
constexpr int msPerSecondInt = 1000;
constexpr long nsPerMs = 1000000;

int64_t monotonicUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * usPerSecond + ts.tv_nsec / nsPerUs;
}

// The samples of one buffer of the sound asked of the device.
constexpr int audioBufferSamples = 512;
// At the end, queued sounds are let finish for at most this many steps.
constexpr int closingDrainSteps = 50, closingDrainStepMs = 10;
// A square wave's height in 16-bit samples.
constexpr int16_t squareAmplitude = 3000;
// The window icon's RGBA bytes.
constexpr int iconBytesPerPixel = 4, bitsPerByte = 8;

// One line on the terminal, after the program's name.
void sayOnTerminal(std::string_view line) {
  const std::string whole = texts::programLine(texts::gameName, line);
  std::fputs(whole.c_str(), stderr);
}

// SDL falls back to its drivers without a screen when no real one starts,
// and the game would then play unseen and never end. They count only when
// SDL_VIDEODRIVER asks for them by name.
bool onRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string_view name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked) return false;
  std::string_view rest = asked;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    if (SDL_strcasecmp(std::string(rest.substr(0, comma)).c_str(), driver) == 0) return true;
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
  return false;
}

// What the program does when the X display goes away. Xlib calls its
// handler with no room for the program's own data, so it waits here.
std::function<int()> lostDisplayHandler;

// Xlib ends the process when this returns; the program's handler saves what
// must be kept and gives the exit status first.
int onLostDisplay(void*) {
  const int status = lostDisplayHandler ? lostDisplayHandler() : 0;
  std::fflush(stdout);
  _exit(status);
}

// On X11, ask Xlib (already loaded by SDL) to call onLostDisplay when the
// connection to the display breaks.
// A function of Xlib, which SDL has loaded when it is on X (the program
// does not link it itself); null elsewhere.
template <typename Function>
Function xlibFunction(const char* name) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return nullptr;
  auto* function = reinterpret_cast<Function>(dlsym(xlib, name));
  dlclose(xlib);  // SDL still holds it
  return function;
}

void watchForLostDisplay() {
  using Handler = int (*)(void*);
  if (auto set = xlibFunction<Handler (*)(Handler)>("XSetIOErrorHandler")) set(onLostDisplay);
}

// The signals that end the program as a close of its window does.
constexpr int endingSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A hang-up or quit signal ends the program as a close of its window does:
// passed on as the termination signal that SDL turns into a quit event.
void endAsTerminated(int) { raise(SIGTERM); }

// The bytes a PC keyboard gives for keys that produce no text.
std::string keyBytes(SDL_Keycode key) {
  using namespace pckeys;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return ordinary(enter);
    case SDLK_BACKSPACE: return ordinary(backspace);
    case SDLK_TAB: return ordinary(tab);
    case SDLK_ESCAPE: return ordinary(escape);
    case SDLK_UP: return extended(scanUp);
    case SDLK_DOWN: return extended(scanDown);
    case SDLK_LEFT: return extended(scanLeft);
    case SDLK_RIGHT: return extended(scanRight);
    case SDLK_HOME: return extended(scanHome);
    case SDLK_END: return extended(scanEnd);
    case SDLK_PAGEUP: return extended(scanPageUp);
    case SDLK_PAGEDOWN: return extended(scanPageDown);
    case SDLK_INSERT: return extended(scanInsert);
    case SDLK_DELETE: return extended(scanDelete);
    case SDLK_F11: return extended(scanF11);
    case SDLK_F12: return extended(scanF12);
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) return extended(static_cast<uint8_t>(scanF1 + (key - SDLK_F1)));
  return {};
}

}  // namespace

SdlPlatform::SdlPlatform() {
  // For the benchmarks: a line for every presented frame.
  if (const char* log = std::getenv("KVIZOTEK_PRESENT_LOG")) presentLog_ = std::fopen(log, "w");
  for (int sig : {SIGHUP, SIGQUIT}) std::signal(sig, endAsTerminated);
  // Held back from here on, in every thread started later too, and let
  // through only while the program sleeps for input.
  sigemptyset(&endingSignals_);
  for (int sig : endingSignalNumbers) sigaddset(&endingSignals_, sig);
  pthread_sigmask(SIG_BLOCK, &endingSignals_, &waitMask_);
  for (int sig : endingSignalNumbers) sigdelset(&waitMask_, sig);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

void SdlPlatform::setLostDisplayHandler(std::function<int()> handler) { lostDisplayHandler = std::move(handler); }

SdlPlatform::~SdlPlatform() {
  closeGraphics();
  if (audioDevice_ != 0) {
    // Let queued sounds finish, briefly, before the device goes.
    for (int i = 0; i < closingDrainSteps && SDL_GetQueuedAudioSize(audioDevice_) > 0; ++i)
      SDL_Delay(closingDrainStepMs);
    SDL_CloseAudioDevice(audioDevice_);
  }
  SDL_Quit();
  if (presentLog_) std::fclose(presentLog_);
}

bool SdlPlatform::openGraphics() {
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    sayOnTerminal(SDL_GetError());
    return false;
  }
  if (!onRealDisplay()) {
    sayOnTerminal(texts::noDisplay);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.w = mode.h = 0;
  if (mode.refresh_rate > 0) refreshIntervalMs_ = static_cast<int>(msPerSecond / mode.refresh_rate);
  desktopW_ = mode.w;
  desktopH_ = mode.h;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    usableW_ = usable.w;
    usableH_ = usable.h;
  } else {
    usableW_ = desktopW_;
    usableH_ = desktopH_;
  }
  // Full screen from the start: first a borderless window covering the
  // desktop, which shows at once, then true full screen after the first
  // frame (a desktop without a window manager makes SDL wait for one).
  const bool fullscreen = std::getenv("KVIZOTEK_WINDOWED") == nullptr;
  int w = 0, h = 0;
  windowedSize(w, h);
  if (fullscreen && desktopW_ > 0) w = desktopW_, h = desktopH_;
  const uint32_t flags = (fullscreen ? SDL_WINDOW_BORDERLESS : 0) | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const int x = fullscreen ? 0 : SDL_WINDOWPOS_CENTERED, y = x;
  fullscreenPending_ = fullscreen;
  // Drawn by the processor at every size. Measured full screen on a
  // 1920x1080 desktop without a graphics driver, OpenGL (the processor's
  // software OpenGL there) took 204 ms to the first frame against 66 ms,
  // and 16.6 ms of processor time a pointer frame against 3.3 ms; and the
  // processor's renderer keeps the window's picture, so a whole-number
  // scale sends only what changed.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow(std::string(texts::windowTitle).c_str(), x, y, w, h, flags);
  if (!window_) {
    sayOnTerminal(SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_) {
    SDL_RenderSetLogicalSize(renderer_, screenWidth, screenHeight);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screenWidth, screenHeight);
  }
  if (!texture_) {
    sayOnTerminal(SDL_GetError());
    closeGraphics();
    return false;
  }
  if (!fullscreen) fitWindowToDesktop();
  setWindowIcon();
  watchForLostDisplay();
  watchDisplayConnection();
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  presentedVersion_ = ~0ULL;
  return true;
}

void SdlPlatform::setWindowIcon() {
  // SDL only reads the pixels; the surface borrows them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(windowIconRgba), windowIconSize,
                                                         windowIconSize, iconBytesPerPixel * bitsPerByte,
                                                         windowIconSize * iconBytesPerPixel, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // the window simply keeps the desktop's default icon
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlPlatform::watchDisplayConnection() {
  displayFd_ = -1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
  using Count = int (*)(void*);
  const auto connection = xlibFunction<Count>("XConnectionNumber");
  eventsPending_ = xlibFunction<Count>("XPending");
  if (!connection || !eventsPending_) return;
  display_ = info.info.x11.display;
  displayFd_ = connection(display_);
}

void SdlPlatform::closeGraphics() {
  displayFd_ = -1;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPlatform::writeText(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void SdlPlatform::toggleFullScreen() {
  if (!window_) return;
  const bool full = fullscreenPending_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  fullscreenPending_ = false;
  if (!full && desktopW_ > 0) {
    // Without a window manager nobody makes the window cover the desktop
    // when it asks for full screen, and the picture scaled for the desktop
    // would be cut to the window; so it is first made the desktop's size,
    // borderless, as at start.
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, 0, 0);
    SDL_SetWindowSize(window_, desktopW_, desktopH_);
  }
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full) {
    int w = 0, h = 0;
    windowedSize(w, h);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  exposed_ = true;
}

void SdlPlatform::windowedSize(int& w, int& h) const {
  // The largest whole multiple of the screen whose window, with its frame,
  // fits the part of the desktop that panels leave free.
  int scale = 1;
  while (usableW_ > 0 && screenWidth * (scale + 1) + frameW_ <= usableW_ &&
         screenHeight * (scale + 1) + frameH_ <= usableH_)
    ++scale;
  w = screenWidth * scale;
  h = screenHeight * scale;
}

void SdlPlatform::fitWindowToDesktop() {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
  if (left + right == frameW_ && top + bottom == frameH_) return;
  frameW_ = left + right;
  frameH_ = top + bottom;
  int w = 0, h = 0;
  windowedSize(w, h);
  int nowW = 0, nowH = 0;
  SDL_GetWindowSize(window_, &nowW, &nowH);
  if (w == nowW && h == nowH) return;
  SDL_SetWindowSize(window_, w, h);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlPlatform::pumpEvents() {
  // One look at the display, then the queue drained without another:
  // SDL_PollEvent would ask the X server again for every event.
  SDL_PumpEvents();
  takeQueuedEvents();
}

void SdlPlatform::takeQueuedEvents() {
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (e.type == SDL_MOUSEMOTION) {
      motionSinceFrame_ = true;
      freshInput_ = true;
    } else if (e.type == SDL_QUIT || e.type == SDL_WINDOWEVENT || e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT ||
               e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
      otherInputSinceFrame_ = true;
      freshInput_ = true;
      if (presentLog_ && pressArrivedUs_ == 0 && e.type != SDL_WINDOWEVENT) pressArrivedUs_ = monotonicUs();
    }
    switch (e.type) {
      case SDL_QUIT: closeRequested_ = true; break;
      case SDL_WINDOWEVENT: onWindowEvent(e); break;
      case SDL_KEYDOWN: onKeyDown(e); break;
      case SDL_TEXTINPUT: onTextInput(e); break;
      case SDL_MOUSEMOTION: onMouseMotion(e); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: onMouseButton(e); break;
      default: break;
    }
  }
}

void SdlPlatform::onWindowEvent(const SDL_Event& e) {
  if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
  if (e.window.event == SDL_WINDOWEVENT_ENTER) {
    // The pointer goes to the mouse at once, not at its next motion.
    mouseEntered_ = true;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    float lx = 0, ly = 0;
    if (renderer_) {
      SDL_RenderWindowToLogical(renderer_, x, y, &lx, &ly);
      mouseX_ = std::clamp(static_cast<int>(std::floor(lx)), 0, screenWidth - 1);
      mouseY_ = std::clamp(static_cast<int>(std::floor(ly)), 0, screenHeight - 1);
      mouseMoved_ = mouseSeen_ = true;
    }
  }
  exposed_ = true;
}

void SdlPlatform::onKeyDown(const SDL_Event& e) {
  const SDL_Keycode key = e.key.keysym.sym;
  const uint16_t mod = e.key.keysym.mod;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
    if (!e.key.repeat) toggleFullScreen();
    return;
  }
  if ((key == SDLK_v && (mod & KMOD_CTRL) && !(mod & KMOD_ALT)) || (key == SDLK_INSERT && (mod & KMOD_SHIFT))) {
    if (!e.key.repeat) paste(SDL_GetClipboardText());
    return;
  }
  if (key == SDLK_TAB && (mod & KMOD_SHIFT)) {
    keys_.push_back({pckeys::extended(pckeys::scanBackTab)});
    return;
  }
  std::string bytes = keyBytes(key);
  if (!bytes.empty()) keys_.push_back({std::move(bytes)});
}

void SdlPlatform::paste(char* text) {
  // SDL hands over a copy, empty when there is nothing, for us to free.
  if (!text) return;
  std::string_view utf8(text);
  // Far beyond what the name field holds; cut at a character's start.
  constexpr size_t pasteLimit = 1024;
  if (utf8.size() > pasteLimit) {
    size_t cut = pasteLimit;
    while (cut > 0 && (static_cast<uint8_t>(utf8[cut]) & 0xC0) == 0x80) --cut;
    utf8 = utf8.substr(0, cut);
  }
  if (!utf8.empty()) keys_.push_back({std::string(utf8), TypedKey::Source::paste});
  SDL_free(text);
}

// Typed characters arrive as text, so a Cyrillic layout gives the program's
// bytes for its letters and a Latin one gives ASCII and the Serbian Latin
// letters.
void SdlPlatform::onTextInput(const SDL_Event& e) {
  const std::string_view text(e.text.text);
  size_t pos = 0;
  while (pos < text.size()) {
    const auto cp = encoding::nextUtf8(text, pos);
    if (!cp) break;
    const auto b = encoding::byteForTypedCharacter(*cp);
    if (!b) continue;
    // A letter of a Latin layout may join the next one in the name field.
    const bool latin = *cp != U' ' && encoding::isLatinTyped(*cp);
    keys_.push_back(
        {std::string(1, static_cast<char>(*b)), latin ? TypedKey::Source::latinLetter : TypedKey::Source::key});
  }
}

void SdlPlatform::onMouseMotion(const SDL_Event& e) {
  // After the first report, which tells where the mouse is, a report
  // without motion is SDL repeating the last place it knew when the
  // window changes, in the coordinates from before the change.
  if (e.motion.xrel == 0 && e.motion.yrel == 0 && mouseSeen_ && !mouseEntered_) return;
  mouseSeen_ = true;
  mouseEntered_ = false;
  // The renderer's logical size has already mapped the place into the
  // picture; over the black bars it lies outside and is held to the
  // picture's edge, as is a mouse that has left the window.
  mouseX_ = std::clamp(e.motion.x, 0, screenWidth - 1);
  mouseY_ = std::clamp(e.motion.y, 0, screenHeight - 1);
  mouseMoved_ = true;
}

void SdlPlatform::onMouseButton(const SDL_Event& e) {
  const int bit = e.button.button == SDL_BUTTON_LEFT     ? mouseLeft
                  : e.button.button == SDL_BUTTON_RIGHT  ? mouseRight
                  : e.button.button == SDL_BUTTON_MIDDLE ? mouseMiddle
                                                         : 0;
  if (e.type != SDL_MOUSEBUTTONDOWN) {
    buttons_ &= ~bit;
    return;
  }
  buttons_ |= bit;
  // On X the middle button pastes the primary selection, where there is one.
  if (bit == mouseMiddle) paste(SDL_HasPrimarySelectionText() ? SDL_GetPrimarySelectionText() : nullptr);
  if (bit == mouseLeft) {
    leftPressPending_ = true;
    leftPressSeen_ = false;
    leftPressMs_ = SDL_GetTicks64();
  }
}

void SdlPlatform::present(const Screen& screen) {
  if (!texture_) return;
  // A fresh window, an exposed or resized one and the switch to full screen
  // need the whole picture; otherwise only what was drawn is converted.
  const bool whole = exposed_ || fullscreenPending_ || presentedVersion_ == ~0ULL;
  const Rect r = whole ? wholeScreen : unpresented_;
  // The window's size changes only with a window event, which makes the
  // frame whole; a pointer frame reuses what the last whole one found.
  if (whole) scale_ = wholeScale(outW_, outH_);
  if (!r.empty()) {
    uint32_t colours[colourCount];
    for (int i = 0; i < colourCount; ++i) colours[i] = packedPixel(screen.palette[i], argbPixels);
    const SDL_Rect area{r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &area, &pixels, &pitch) == 0) {
      for (int y = 0; y < area.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
        const uint8_t* src = screen.pixels.data() + static_cast<size_t>(r.y1 + y) * screenWidth + r.x1;
        for (int x = 0; x < area.w; ++x) row[x] = colours[src[x] & colourMask];
      }
      SDL_UnlockTexture(texture_);
    }
  }
  if (!presentScaled(screen, r, whole) && (whole || !presentPart(r))) {
    clearWindow();
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }
  presentedVersion_ = screen.version;
  unpresented_ = {};
  exposed_ = false;
  motionSinceFrame_ = otherInputSinceFrame_ = false;
  if (presentLog_) {
    // The moment, the pixels converted, and how long the press or key it shows waited (-1: none).
    const int64_t t = monotonicUs();
    std::fprintf(presentLog_, "%lld.%06lld %d %lld\n", static_cast<long long>(t / usPerSecond),
                 static_cast<long long>(t % usPerSecond), r.empty() ? 0 : (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1),
                 static_cast<long long>(pressArrivedUs_ ? t - pressArrivedUs_ : -1));
    std::fflush(presentLog_);
    pressArrivedUs_ = 0;
  }
  if (fullscreenPending_) {
    fullscreenPending_ = false;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    exposed_ = true;
  }
  lastPresentMs_ = SDL_GetTicks64();
}

void SdlPlatform::clearWindow() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
}

int SdlPlatform::wholeScale(int& outW, int& outH) const {
  // The processor's renderer draws into the window's own surface, which
  // keeps the rest of the picture; the graphics card's back buffer keeps
  // nothing.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return -1;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return -1;
  const int scale = std::min(outW / screenWidth, outH / screenHeight);
  return scale >= 1 && (outW == screenWidth * scale || outH == screenHeight * scale) ? scale : 0;
}

bool SdlPlatform::presentScaled(const Screen& screen, const Rect& r, bool whole) {
  // The renderer's own copy at a scale that is no whole number rounds a
  // part's edges differently from the whole picture's, so there the
  // picture is scaled here, into the window's pixels, the same way for a
  // part as for the whole.
  if (scale_ != 0) return false;
  const int outW = outW_, outH = outH_;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->w != outW || surface->h != outH || surface->format->BytesPerPixel != sizeof(uint32_t) ||
      SDL_MUSTLOCK(surface))
    return false;
  scaled::fit(scaled_, outW, outH);
  uint32_t colours[colourCount];
  for (int i = 0; i < colourCount; ++i) {
    const Rgb6 c = screen.palette[i];
    colours[i] = SDL_MapRGB(surface->format, expand6to8(c.r), expand6to8(c.g), expand6to8(c.b));
  }
  if (whole) {
    clearWindow();  // the bars
    if (SDL_RenderFlush(renderer_) != 0) return false;
    scaled::draw(scaled_, screen, wholeScreen, colours, surface->pixels, static_cast<size_t>(surface->pitch));
    return SDL_UpdateWindowSurface(window_) == 0;
  }
  const OutputRect out = scaled::outputRect(scaled_, r);
  if (out.empty()) return true;
  scaled::draw(scaled_, screen, r, colours, surface->pixels, static_cast<size_t>(surface->pitch));
  const SDL_Rect sent{out.x, out.y, out.w, out.h};
  return SDL_UpdateWindowSurfaceRects(window_, &sent, 1) == 0;
}

bool SdlPlatform::presentPart(const Rect& r) {
  if (r.empty()) return true;
  // A whole-number scale maps every pixel to the same block whatever
  // rectangle it is copied in.
  const int scale = scale_, outW = outW_, outH = outH_;
  if (scale <= 0) return false;
  const SDL_Rect area{r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1};
  if (SDL_RenderCopy(renderer_, texture_, &area, &area) != 0 || SDL_RenderFlush(renderer_) != 0) return false;
  // The window area it went to, a pixel wider all round than the exact
  // blocks so that the bars' rounding cannot leave an edge unsent; what
  // lies around is the current picture too.
  const int left = (outW - screenWidth * scale) / 2, top = (outH - screenHeight * scale) / 2;
  const int x1 = std::max(left + r.x1 * scale - 1, 0), y1 = std::max(top + r.y1 * scale - 1, 0);
  const int x2 = std::min(left + (r.x2 + 1) * scale + 1, outW), y2 = std::min(top + (r.y2 + 1) * scale + 1, outH);
  const SDL_Rect sent{x1, y1, x2 - x1, y2 - y1};
  return SDL_UpdateWindowSurfaceRects(window_, &sent, 1) == 0;
}

void SdlPlatform::waitPoint(const Screen& screen, int64_t wakeByMs) {
  // A press seen by the previous pass has been delivered; if the button is
  // already up, the next pass sees it released.
  if (leftPressSeen_) {
    leftPressPending_ = leftPressSeen_ = false;
    if (!(buttons_ & mouseLeft)) freshInput_ = true;
  }
  // Only SDL's queue here: what reached the display while the program
  // worked is found by the wait below, which looks before it sleeps.
  takeQueuedEvents();
  if (closeRequested_) throw WindowClosed{};
  unpresented_ = unite(unpresented_, screen.changed);
  const int64_t now = monotonicMs();
  int64_t wakeAt = std::min(wakeByMs, settleAudio(now));
  // A quick click is held for the program only until it is more than
  // clickLatchMs old: the first millisecond after that, the hold is gone.
  if (leftPressPending_ && !(buttons_ & mouseLeft))
    wakeAt = std::min(wakeAt, static_cast<int64_t>(leftPressMs_ + clickLatchMs) + 1);
  if (screen.version != presentedVersion_ || exposed_) {
    // Pointer motion comes in storms, so its frames are held to one a
    // refresh; a frame for anything else shows at once.
    const int64_t due = static_cast<int64_t>(lastPresentMs_) + refreshIntervalMs_;
    if (motionSinceFrame_ && !otherInputSinceFrame_ && now < due)
      wakeAt = std::min(wakeAt, due);
    else
      present(screen);
  }
  // Give the processor back until input arrives or the next moment the
  // program or this backend waits for, unless input is already waiting.
  const bool looked = !freshInput_ && sleepUntil(wakeAt);
  // SDL's own wait has just looked at the display, so what it found is only
  // taken from its queue: every look is a round of reads on the X
  // connection, and a pointer frame would otherwise pay for another.
  if (looked)
    takeQueuedEvents();
  else
    pumpEvents();
  lookedAtMs_ = monotonicMs();
  freshInput_ = false;
  if (closeRequested_) throw WindowClosed{};
}

bool SdlPlatform::sleepUntil(int64_t wakeAt) {
  int timeoutMs = -1;
  if (wakeAt != noDeadline) {
    const int64_t ms = wakeAt - monotonicMs();
    if (ms <= 0) return false;
    timeoutMs = static_cast<int>(std::min<int64_t>(ms, std::numeric_limits<int>::max()));
  }
  if (displayFd_ < 0) {
    // Off X, SDL's own wait, with the ending signals let through meanwhile.
    pthread_sigmask(SIG_SETMASK, &waitMask_, nullptr);
    if (timeoutMs < 0)
      SDL_WaitEvent(nullptr);
    else
      SDL_WaitEventTimeout(nullptr, timeoutMs);
    pthread_sigmask(SIG_BLOCK, &endingSignals_, nullptr);
    return true;
  }
  // On X the program sleeps on the connection itself. SDL's wait, when it
  // takes an event there, also sends the window a wake-up event through a
  // second connection, and a pointer frame paid for that round trip too.
  // Not asleep while an event waits where the poll cannot see it: in SDL's
  // queue (its own window events), or read by Xlib already (the frame's
  // sync reads what came meanwhile). XPending also sends what is buffered.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || eventsPending_(display_) > 0) return false;
  pollfd connection{displayFd_, POLLIN, 0};
  timespec timeout{timeoutMs / msPerSecondInt, (timeoutMs % msPerSecondInt) * nsPerMs};
  // An ending signal, held back since the last sleep, arrives here at the
  // latest, and the look that follows turns it into SDL's quit event.
  ppoll(&connection, 1, timeoutMs < 0 ? nullptr : &timeout, &waitMask_);
  // A broken connection is left to SDL and Xlib to find and report.
  if (connection.revents & (POLLERR | POLLHUP | POLLNVAL)) displayFd_ = -1;
  return false;
}

int64_t SdlPlatform::monotonicMs() { return static_cast<int64_t>(SDL_GetTicks64()); }

std::string SdlPlatform::pollKey() {
  for (;;) {
    TypedKey key = pollTypedKey();
    if (key.source != TypedKey::Source::paste) return std::move(key.bytes);
  }
}

TypedKey SdlPlatform::pollTypedKey() {
  // The first poll straight after a wait point (within its millisecond)
  // uses the look it has just made; after the program has worked longer,
  // as before a screen's leftover keys are thrown away, it looks again.
  if (window_ && monotonicMs() != lookedAtMs_) pumpEvents();
  lookedAtMs_ = noLook;
  if (keys_.empty()) return {};
  TypedKey key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void SdlPlatform::readMouseMotion(int& dx, int& dy) {
  // Only a real motion is reported, so that a pointer the arrow keys moved
  // stays where they put it until the mouse moves again; then it is the
  // whole way to the mouse, measured from where the pointer really is.
  dx = dy = 0;
  if (!mouseMoved_) return;
  mouseMoved_ = false;
  dx = mouseX_ - placedX_;
  dy = mouseY_ - placedY_;
}

void SdlPlatform::pointerPlaced(int x, int y) {
  placedX_ = x;
  placedY_ = y;
}

int SdlPlatform::readMouseButtons() {
  int state = buttons_;
  // A quick click still counts at the next look, but one made while the
  // program was not looking at the button (a pause) is forgotten.
  if (leftPressPending_ && !(buttons_ & mouseLeft) && SDL_GetTicks64() - leftPressMs_ > clickLatchMs)
    leftPressPending_ = false;
  if (leftPressPending_) {
    state |= mouseLeft;
    leftPressSeen_ = true;
  }
  return state;
}

void SdlPlatform::openAudio() {
  audioTried_ = true;
  // The sound libraries under SDL report a missing device on the terminal
  // in many lines of their own; they are kept off it while the device is
  // opened, and one line says what it means.
  std::fflush(stderr);
  const int savedStderr = dup(STDERR_FILENO);
  const int nullFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (savedStderr >= 0 && nullFd >= 0) dup2(nullFd, STDERR_FILENO);
  if (nullFd >= 0) close(nullFd);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = audioRequestRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = audioBufferSamples;
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice_ != 0) audioRate_ = have.freq;
  }
  if (savedStderr >= 0) {
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
  }
  if (audioDevice_ == 0) {
    sayOnTerminal(texts::noSoundDevice);
    return;
  }
  SDL_PauseAudioDevice(audioDevice_, 0);
}

int64_t SdlPlatform::settleAudio(int64_t now) {
  if (audioDevice_ == 0) return noDeadline;
  const auto silentFrom = static_cast<int64_t>(audioEndMs_) + audioTailMs;
  if (now < silentFrom) return silentFrom;
  if (SDL_GetQueuedAudioSize(audioDevice_) > 0) return now + audioTailMs;
  // A paused device still wakes its thread for every buffer of silence and
  // keeps streaming it; a closed one costs nothing, and the next sound opens
  // it again.
  SDL_CloseAudioDevice(audioDevice_);
  audioDevice_ = 0;
  audioTried_ = false;
  return noDeadline;
}

void SdlPlatform::sound(int hz, double ms) {
  if (!audioTried_) openAudio();
  if (audioDevice_ == 0 || ms <= 0) return;
  audioEndMs_ = std::max(audioEndMs_, static_cast<double>(monotonicMs())) + ms;
  const double exact = ms * audioRate_ / msPerSecond + sampleCarry_;
  const auto count = static_cast<size_t>(exact);
  sampleCarry_ = exact - static_cast<double>(count);
  std::vector<int16_t> samples(count, 0);
  if (hz > 0) {
    const double step = static_cast<double>(hz) / audioRate_;
    for (int16_t& s : samples) {
      s = phase_ < 0.5 ? squareAmplitude : static_cast<int16_t>(-squareAmplitude);
      phase_ += step;
      if (phase_ >= 1.0) phase_ -= 1.0;
    }
  }
  SDL_QueueAudio(audioDevice_, samples.data(), static_cast<uint32_t>(samples.size() * sizeof(int16_t)));
}

int64_t SdlPlatform::centisecondsSinceMidnight() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  return ((local.tm_hour * minutesPerHour + local.tm_min) * secondsPerMinute + local.tm_sec) * centisecondsPerSecond +
         ts.tv_nsec / nsPerCentisecond;
}

MonthDay SdlPlatform::currentDate() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return {local.tm_mon + 1, local.tm_mday};
}

}  // namespace kvz::sdl
