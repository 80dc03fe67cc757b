// The real backend on SDL2: a scaled window or full screen, keyboard and
// mouse, the speaker as a square-wave generator, the system clock.
#pragma once
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/sdl/scaled_picture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace kvz::sdl {

// The sound rate asked of the device.
inline constexpr int audioRequestRate = 44100;
// A frame's interval until the desktop's refresh rate is known (60 Hz).
inline constexpr int assumedRefreshIntervalMs = 16;

class SdlPlatform final : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;
  // It owns the window, the renderer and the audio device.
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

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
  void sound(int hz, double ms) override;
  int64_t centisecondsSinceMidnight() override;
  MonthDay currentDate() override;

  // Run when the connection to the X display is lost: it keeps what must be
  // kept and returns the exit status; the process then ends at once.
  void setLostDisplayHandler(std::function<int()> handler);

 private:
  // Looks at the display and takes every waiting SDL event into the state
  // below.
  void pumpEvents();
  // Sleeps until the display has something or the moment comes (noDeadline:
  // none), or an ending signal arrives; true when SDL's own wait did it and
  // has looked at the display on waking.
  bool sleepUntil(int64_t wakeAt);
  // Finds the X connection the window's events come on, for sleepUntil.
  void watchDisplayConnection();
  // The same without the look: only what SDL has already queued.
  void takeQueuedEvents();
  void onKeyDown(const SDL_Event& e);
  void onTextInput(const SDL_Event& e);
  void onMouseMotion(const SDL_Event& e);
  void onMouseButton(const SDL_Event& e);
  void onWindowEvent(const SDL_Event& e);
  // Text from the clipboard (or X's primary selection) for the program.
  void paste(char* text);
  void present(const Screen& screen);
  // Sends the converted rectangle to the window alone, when that gives the
  // same picture as a whole frame; false when it does not.
  bool presentPart(const Rect& r);
  // At a scale that is no whole number: the picture, or the rectangle of
  // it, scaled into the window's pixels and sent; false when this window
  // is not drawn that way.
  bool presentScaled(const Screen& screen, const Rect& r, bool whole);
  // The window's size in pixels, and the whole number it is of the
  // picture's (0 when it is none, -1 when the window's pixels are not the
  // renderer's to keep).
  int wholeScale(int& outW, int& outH) const;
  void clearWindow();
  void setWindowIcon();
  // Closes the sound device once everything queued has played; the moment
  // to look again, or noDeadline.
  int64_t settleAudio(int64_t now);
  void toggleFullScreen();
  void openAudio();
  void windowedSize(int& w, int& h) const;
  // Once the window manager has framed the window: a smaller whole-number
  // scale when the frame makes the window too large for the desktop.
  void fitWindowToDesktop();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  ScaledPicture scaled_;
  uint64_t presentedVersion_ = ~0ULL;
  Rect unpresented_;  // drawn since the last frame
  bool exposed_ = true;
  // What wholeScale gave at the last whole frame.
  int scale_ = -1, outW_ = 0, outH_ = 0;
  uint64_t lastPresentMs_ = 0;
  int refreshIntervalMs_ = assumedRefreshIntervalMs;
  int desktopW_ = 0, desktopH_ = 0;
  // The part of the desktop a window may take (without panels), and the
  // frame the window manager puts around a window (0 until known).
  int usableW_ = 0, usableH_ = 0;
  int frameW_ = 0, frameH_ = 0;
  FILE* presentLog_ = nullptr;
  int64_t pressArrivedUs_ = 0;      // for the log: when the first press or key of a frame came
  bool fullscreenPending_ = false;  // switched to after the first frame

  std::deque<TypedKey> keys_;
  int mouseX_ = 0, mouseY_ = 0;  // the mouse in the 640x480 picture
  bool mouseMoved_ = false;      // since the last motion report
  bool mouseSeen_ = false;       // any report at all
  // The mouse has come into the window: its next report is taken even
  // without motion, as SDL makes the first one after an entry.
  bool mouseEntered_ = false;
  int placedX_ = 0, placedY_ = 0;  // where the program's pointer is drawn
  int buttons_ = 0;
  // A press is held for the program until a pass has seen it, so that a
  // click shorter than one pass is not lost.
  bool leftPressPending_ = false;
  bool leftPressSeen_ = false;
  uint64_t leftPressMs_ = 0;
  bool closeRequested_ = false;
  // Input has arrived that no pass of the program has followed yet, so the
  // next wait point must not sleep.
  bool freshInput_ = false;
  // When the wait point last looked at the display, for the key poll that
  // follows it; noLook once a poll has used it.
  static constexpr int64_t noLook = -1;
  int64_t lookedAtMs_ = noLook;
  // What arrived since the last frame: pointer motion alone is held to the
  // refresh rate, anything else shows at once.
  bool motionSinceFrame_ = false;
  bool otherInputSinceFrame_ = false;

  // The ending signals are held back except while the program sleeps, so
  // that one sent while it works wakes the next sleep instead of landing
  // unseen just before it; waitMask_ is the mask to sleep with.
  sigset_t endingSignals_{};
  sigset_t waitMask_{};
  // The X connection, when the window is on X: its descriptor and Xlib's
  // count of events it has read but not handed out.
  int displayFd_ = -1;
  void* display_ = nullptr;
  int (*eventsPending_)(void*) = nullptr;

  uint32_t audioDevice_ = 0;
  bool audioTried_ = false;
  int audioRate_ = audioRequestRate;  // what the device gave
  double sampleCarry_ = 0;
  double phase_ = 0;
  double audioEndMs_ = 0;  // when everything queued will have played
};

}  // namespace kvz::sdl
