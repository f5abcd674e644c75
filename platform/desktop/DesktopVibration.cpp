#include "platform/desktop/DesktopVibration.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace ludo {

DesktopVibration::~DesktopVibration() {
    Settle();
    Forget();
}

void DesktopVibration::Attach(GtkWidget* widget) {
    Settle();
    Forget();
    GtkWidget* top = widget != nullptr ? gtk_widget_get_toplevel(widget) : nullptr;
    if (top == nullptr || !gtk_widget_is_toplevel(top) || !GTK_IS_WINDOW(top)) {
        return;
    }
    window_ = top;
    // GTK clears the pointer when the window is finalised, so a shake never touches a window that went.
    g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
}

void DesktopVibration::Forget() {
    if (window_ != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
        window_ = nullptr;
    }
}

void DesktopVibration::Vibrate(std::chrono::milliseconds duration) {
    if (window_ == nullptr || !gtk_widget_get_visible(window_)) {
        return;
    }
    // Even the shortest pulse moves the window once to each side.
    const auto length = std::max<std::chrono::steady_clock::duration>(duration, 2 * kStep);
    end_ = std::max(end_, std::chrono::steady_clock::now() + length);
    if (timer_ != 0) {
        return;
    }
    gtk_window_get_position(GTK_WINDOW(window_), &originX_, &originY_);
    steps_ = 0;
    timer_ = g_timeout_add(static_cast<guint>(kStep.count()), OnStep, this);
    Step();
}

int DesktopVibration::OnStep(void* self) {
    auto* vibration = static_cast<DesktopVibration*>(self);
    vibration->Step();
    return vibration->timer_ != 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void DesktopVibration::Step() {
    if (window_ == nullptr || std::chrono::steady_clock::now() >= end_) {
        Settle();
        return;
    }
    // Left and right in turn, a little less far each time round, as a buzz fades.
    const int amplitude = std::max(2, kAmplitude - steps_ / 2);
    const int offset = steps_ % 2 == 0 ? amplitude : -amplitude;
    gtk_window_move(GTK_WINDOW(window_), originX_ + offset, originY_);
    ++steps_;
}

void DesktopVibration::Settle() {
    if (timer_ == 0) {
        return;
    }
    // Called from the timer itself too, which then ends by returning G_SOURCE_REMOVE.
    if (g_main_current_source() == nullptr || g_source_get_id(g_main_current_source()) != timer_) {
        g_source_remove(timer_);
    }
    timer_ = 0;
    end_ = {};
    if (window_ != nullptr) {
        gtk_window_move(GTK_WINDOW(window_), originX_, originY_);
    }
}

}  // namespace ludo
