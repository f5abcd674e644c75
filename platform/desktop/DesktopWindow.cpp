/*
 * Drives the game from GTK's main loop. A one-shot timer runs each frame: it ticks the loop, has
 * the renderer update its kept picture, queues the changed region for drawing and arms the next
 * timer. GTK answers with a draw signal, in which that picture is copied to the window. Closing
 * the window only asks the loop to quit, and the next frame acts on it.
 */
#include "platform/desktop/DesktopWindow.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/KeyInput.h"
#include "platform/Log.h"
#include "platform/desktop/DesktopKeyInput.h"
#include "platform/engine/FrameLoop.h"
#include "platform/render/CairoHandles.h"
#include "platform/render/RendererScreenCapture.h"
#include "platform/render/ViewRenderer.h"

namespace ludo {

DesktopWindow::DesktopWindow(FrameLoop& loop, ViewRenderer& renderer)
    : loop_(loop), renderer_(renderer), pointer_(loop), keys_(std::make_shared<DesktopKeyInput>()) {}

DesktopWindow::~DesktopWindow() {
    Close();
}

bool DesktopWindow::Open(const Options& options, std::string* error) {
    if (window_ != nullptr) {
        return true;
    }
    // Unlike gtk_init, this reports a missing display instead of ending the process.
    if (!gtk_init_check(nullptr, nullptr)) {
        if (error != nullptr) {
            *error = "no display to open a window on (is DISPLAY set?)";
        }
        return false;
    }
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), options.title.c_str());
    // A size of 0 or less becomes 1, since GTK reads -1 as no default size and rejects anything
    // lower.
    gtk_window_set_default_size(GTK_WINDOW(window_), std::max(options.width, 1), std::max(options.height, 1));
    area_ = gtk_drawing_area_new();
    gtk_widget_set_can_focus(area_, TRUE);
    gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    gtk_widget_add_events(window_, GDK_KEY_PRESS_MASK);
    gtk_container_add(GTK_CONTAINER(window_), area_);
    g_signal_connect(area_, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(area_, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(area_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
    gtk_widget_show_all(window_);
    gtk_widget_grab_focus(area_);
    // The schedule starts now, so the first frame comes one period later, about 16 ms at 60 frames
    // a second.
    nextFrame_ = std::chrono::steady_clock::now();
    ScheduleFrame();
    return true;
}

void DesktopWindow::Close() {
    // The timer holds a bare pointer to this object, so it goes first. Otherwise the iterations
    // below could run another frame.
    if (frameSource_ != 0) {
        g_source_remove(frameSource_);
        frameSource_ = 0;
    }
    if (window_ != nullptr) {
        // The fields are cleared before the destruction, so handlers that run during it or in the
        // iterations below see a closed window with size 0.
        GtkWidget* window = window_;
        window_ = nullptr;
        area_ = nullptr;
        gtk_widget_destroy(window);
        // Let GTK finish with the window before its owner goes.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }
    // This holds when Close is called from inside Run, which then returns and frees the loop
    // itself.
    if (mainLoop_ != nullptr && g_main_loop_is_running(mainLoop_)) {
        g_main_loop_quit(mainLoop_);
    }
}

void DesktopWindow::Run() {
    if (window_ == nullptr) {
        return;
    }
    mainLoop_ = g_main_loop_new(nullptr, FALSE);
    // A frame that has already seen the quit arms no further timer, so entering the loop now would
    // leave no frame to end it.
    if (!loop_.QuitRequested()) {
        g_main_loop_run(mainLoop_);
    }
    g_main_loop_unref(mainLoop_);
    mainLoop_ = nullptr;
}

bool DesktopWindow::RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of zero.
    while (!condition()) {
        if (window_ == nullptr || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // The frame timer fires at least once a frame, so a blocking iteration never waits long.
        g_main_context_iteration(nullptr, TRUE);
    }
    return true;
}

void DesktopWindow::ScheduleFrame() {
    const int fps = loop_.TargetFrameRate() > 0 ? loop_.TargetFrameRate() : 60;
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / fps));
    const auto now = std::chrono::steady_clock::now();
    // The period is added to the planned time, not to the present, so small delays do not pile up.
    // At 60 frames a second, a frame that finishes 5 ms after its planned time waits about 11 ms
    // for the next.
    nextFrame_ += period;
    // After a stall, start afresh instead of running the missed frames back to back.
    if (nextFrame_ < now) {
        nextFrame_ = now;
    }
    // The wait is cut to whole milliseconds, so a timer may be set slightly early. The next wait
    // makes up for it, because the plan keeps the full precision.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame_ - now);
    frameSource_ =
        g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(wait.count()), OnFrameTimer, this, nullptr);
}

int DesktopWindow::OnFrameTimer(void* self) {
    auto* window = static_cast<DesktopWindow*>(self);
    // Returning G_SOURCE_REMOVE ends this source, so its id is dropped first. Clearing it after
    // RunFrame would lose the id of the timer just armed, and Close could not remove it.
    window->frameSource_ = 0;
    window->RunFrame();
    return G_SOURCE_REMOVE;
}

void DesktopWindow::RunFrame() {
    // Frames count once the window has shown its first picture: the wait for that one is the start-up.
    const auto started = std::chrono::steady_clock::now();
    if (lastFrameStart_ != std::chrono::steady_clock::time_point{}) {
        longestFrame_ = std::max(longestFrame_, started - lastFrameStart_);
    }
    if (framesDrawn_ > 0) {
        lastFrameStart_ = started;
    }
    keys_->BeginFrame();
    loop_.Tick();
    // No timer is armed after a quit, so the frames stop here. Under RunUntil there is no main
    // loop to end.
    if (loop_.QuitRequested()) {
        if (mainLoop_ != nullptr) {
            g_main_loop_quit(mainLoop_);
        }
        return;
    }
    ShowChanges();
    ScheduleFrame();
}

void DesktopWindow::ShowChanges() {
    if (area_ == nullptr || !gtk_widget_get_realized(area_)) {
        return;
    }
    const int scale = gtk_widget_get_scale_factor(area_);
    // The size is in device pixels, worked out as in OnDraw, so the draw that follows finds a
    // picture that fits and only copies it.
    const RegionPtr changed = renderer_.Update(loop_, Width() * scale, Height() * scale);
    const int count = cairo_region_num_rectangles(changed.get());
    if (count == 0) {
        return;
    }
    // The renderer counts device pixels; GTK takes the widget's own, which a dense screen doubles.
    RegionPtr asked(cairo_region_create());
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t rect;
        cairo_region_get_rectangle(changed.get(), i, &rect);
        // Edges round outwards so that no changed pixel is left out. At scale 2, x 3 and width 4
        // give a right edge of (3 + 4 + 1) / 2 = 4 and a left edge of 1, so the width is 3. The
        // right and bottom edges are computed before x and y are overwritten.
        const int right = (rect.x + rect.width + scale - 1) / scale;
        const int bottom = (rect.y + rect.height + scale - 1) / scale;
        rect.x /= scale;
        rect.y /= scale;
        rect.width = right - rect.x;
        rect.height = bottom - rect.y;
        cairo_region_union_rectangle(asked.get(), &rect);
    }
    gtk_widget_queue_draw_region(area_, asked.get());
}

int DesktopWindow::OnDraw(GtkWidget* widget, cairo_t* cr, void* self) {
    auto* window = static_cast<DesktopWindow*>(self);
    const int scale = gtk_widget_get_scale_factor(widget);
    const int width = gtk_widget_get_allocated_width(widget) * scale;
    const int height = gtk_widget_get_allocated_height(widget) * scale;
    cairo_surface_t* frame = window->renderer_.LastFrame();
    if (frame == nullptr || cairo_image_surface_get_width(frame) != width ||
        cairo_image_surface_get_height(frame) != height) {
        // A new size, or the first draw before any frame ran: the picture is drawn for it now.
        window->renderer_.Update(window->loop_, width, height);
        frame = window->renderer_.LastFrame();
    }
    if (frame == nullptr) {
        return TRUE;
    }
    // GTK has clipped the context to what needs showing (what changed, or what was uncovered).
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    // The extents are in widget pixels, so the scale counts twice: 10 by 10 at scale 2 adds 400.
    // They form one bounding box, so separate changed regions also count the space between them.
    window->pixelsDrawn_ += static_cast<long long>((right - left) * (bottom - top) * scale * scale);
    cairo_save(cr);
    // The picture is in device pixels and the context in widget pixels. At scale 2, a picture 1080
    // wide is shrunk to fill 540.
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    cairo_set_source_surface(cr, frame, 0, 0);
    // Replaces what is there, transparency included, instead of blending over it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    ++window->framesDrawn_;
    return TRUE;
}

int DesktopWindow::OnButtonPress(GtkWidget*, GdkEventButton* event, void* self) {
    auto* window = static_cast<DesktopWindow*>(self);
    // Only the first button taps, and a double click is two taps already, not a third event.
    if (event->button == GDK_BUTTON_PRIMARY && event->type == GDK_BUTTON_PRESS) {
        window->pointer_.Press(window->CurrentLetterbox(), event->x, event->y);
    }
    return TRUE;
}

int DesktopWindow::OnButtonRelease(GtkWidget*, GdkEventButton* event, void* self) {
    auto* window = static_cast<DesktopWindow*>(self);
    if (event->button == GDK_BUTTON_PRIMARY) {
        // GTK keeps the pointer grabbed while the button is held, so a release outside the area
        // arrives too, with coordinates beyond its edges.
        window->pointer_.Release(window->CurrentLetterbox(), event->x, event->y);
    }
    return TRUE;
}

int DesktopWindow::OnKeyPress(GtkWidget*, GdkEventKey* event, void* self) {
    auto* window = static_cast<DesktopWindow*>(self);
    if (event->keyval == GDK_KEY_Escape) {
        window->keys_->KeyPressed(kKeyEscape);
        return TRUE;
    }
    // Leaves every other key to GTK's own handling.
    return FALSE;
}

int DesktopWindow::OnDelete(GtkWidget*, void*, void* self) {
    auto* window = static_cast<DesktopWindow*>(self);
    // Closing the window quits the app the way the app quits itself; the next frame ends the run.
    window->loop_.Quit();
    // TRUE keeps GTK from destroying the window, which stays until Close takes it down.
    return TRUE;
}

int DesktopWindow::Width() const {
    // Counted in the widget's own pixels; callers that need device pixels multiply by the scale
    // factor.
    return area_ != nullptr ? gtk_widget_get_allocated_width(area_) : 0;
}

int DesktopWindow::Height() const {
    return area_ != nullptr ? gtk_widget_get_allocated_height(area_) : 0;
}

Letterbox DesktopWindow::CurrentLetterbox() const {
    return Letterbox::Fit(loop_.ScreenSize(), Width(), Height());
}

bool DesktopWindow::Screenshot(const std::string& file, std::string* error) {
    if (Width() <= 0 || Height() <= 0) {
        if (error != nullptr) {
            *error = "the window is not shown";
        }
        return false;
    }
    return renderer_.RenderToPng(loop_, file, Width(), Height(), error);
}

std::shared_ptr<ScreenCapture> DesktopWindow::Capture() {
    // The size is read anew at each call, so it follows a resize. The lambda holds a bare pointer
    // to this window and must not be called after the window has gone.
    return std::make_shared<RendererScreenCapture>(renderer_, loop_, [this] {
        return RendererScreenCapture::Size{Width(), Height()};
    });
}

}  // namespace ludo
