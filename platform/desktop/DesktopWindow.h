#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/Letterbox.h"
#include "platform/render/PointerInput.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventButton GdkEventButton;
typedef struct _GdkEventKey GdkEventKey;
typedef struct _GMainLoop GMainLoop;

namespace ludo {

class DesktopKeyInput;
class FrameLoop;
class ScreenCapture;
class ViewRenderer;

// The game's window on the desktop (GTK 3): it runs the frame loop at its target frame rate, draws the
// view tree through the renderer after each frame, letterboxed at whatever size the window has, turns
// mouse presses into taps on the tree's buttons and toggles and the Escape key into the back key.
//
// After each frame the renderer brings its kept picture of the window up to date and names the region
// that changed; the window asks GTK to show only that region again, and a frame that changed nothing
// costs neither the window nor the X server any drawing.
class DesktopWindow {
  public:
    struct Options {
        std::string title = "Ludo";
        int width = 540;
        int height = 960;
    };

    DesktopWindow(FrameLoop& loop, ViewRenderer& renderer);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window and starts the frames; false with the reason when there is no display.
    bool Open(const Options& options, std::string* error = nullptr);
    // Runs the window until the loop is asked to quit or the window is closed.
    void Run();
    // Runs the window until `condition` holds; false when `timeout` of real time passed first.
    bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // The drawing area's size in device pixels, and where the layout sits in it.
    int Width() const;
    int Height() const;
    Letterbox CurrentLetterbox() const;
    // Writes what the window shows now, at the window's size, through the renderer.
    bool Screenshot(const std::string& file, std::string* error = nullptr);

    std::shared_ptr<DesktopKeyInput> Keys() const { return keys_; }
    // A screen capture of this window, for the platform services.
    std::shared_ptr<ScreenCapture> Capture();
    GtkWidget* DrawingArea() const { return area_; }
    // How many times GTK had the window draw, and how many pixels it drew in all.
    long FramesDrawn() const { return framesDrawn_; }
    long long PixelsDrawn() const { return pixelsDrawn_; }
    // The longest time so far from the start of one frame to the start of the next, since the window
    // first showed a picture: the longest it has shown nothing new, whatever held the main loop (the
    // frame's own work or anything else).
    std::chrono::steady_clock::duration LongestFrame() const { return longestFrame_; }

  private:
    static int OnDraw(GtkWidget* widget, cairo_t* cr, void* self);
    static int OnButtonPress(GtkWidget* widget, GdkEventButton* event, void* self);
    static int OnButtonRelease(GtkWidget* widget, GdkEventButton* event, void* self);
    static int OnKeyPress(GtkWidget* widget, GdkEventKey* event, void* self);
    static int OnDelete(GtkWidget* widget, void* event, void* self);
    static int OnFrameTimer(void* self);

    void ScheduleFrame();
    void RunFrame();
    // Brings the renderer's picture up to date and asks GTK to show what changed.
    void ShowChanges();

    FrameLoop& loop_;
    ViewRenderer& renderer_;
    PointerInput pointer_;
    std::shared_ptr<DesktopKeyInput> keys_;
    GtkWidget* window_ = nullptr;
    GtkWidget* area_ = nullptr;
    GMainLoop* mainLoop_ = nullptr;
    unsigned frameSource_ = 0;
    std::chrono::steady_clock::time_point nextFrame_{};
    long framesDrawn_ = 0;
    long long pixelsDrawn_ = 0;
    std::chrono::steady_clock::time_point lastFrameStart_{};
    std::chrono::steady_clock::duration longestFrame_{};
};

}  // namespace ludo
