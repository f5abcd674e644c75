/*
 * Builds a message dialog that returns to its caller at once and answers later through its
 * response signal. The actions travel with the signal connection, so the DesktopDialogs object is
 * not needed once the dialog is up.
 */
#include "platform/desktop/DesktopDialogs.h"

#include <gtk/gtk.h>

#include "platform/Log.h"
#include "platform/engine/FrameLoop.h"

namespace ludo {
namespace {

struct Shown {
    NativeDialogs::Dialog dialog;
};

void OnResponse(GtkDialog* widget, int response, gpointer data) {
    auto* shown = static_cast<Shown*>(data);
    // Copied out because Shown goes with the signal connection once the dialog is destroyed.
    // Closing the window by other means gives a response that is neither of these two, so no
    // action runs.
    std::function<void()> action;
    if (response == GTK_RESPONSE_OK) {
        action = shown->dialog.positive;
    } else if (response == GTK_RESPONSE_CANCEL) {
        action = shown->dialog.negative;
    }
    gtk_widget_destroy(GTK_WIDGET(widget));
    if (!action) {
        return;
    }
    if (FrameLoop* loop = FrameLoop::Current()) {
        loop->Posts().Post(std::move(action));
    } else {
        action();
    }
}

}  // namespace

void DesktopDialogs::Show(Dialog dialog) {
    if (gdk_display_get_default() == nullptr) {
        Log::Warning("No display for the dialog \"" + dialog.title + "\"");
        return;
    }
    // The message is passed through "%s" so that a percent sign in it is not read as a format.
    GtkWidget* widget = gtk_message_dialog_new(parent_, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_QUESTION,
                                               GTK_BUTTONS_NONE, "%s", dialog.message.c_str());
    gtk_window_set_title(GTK_WINDOW(widget), dialog.title.c_str());
    gtk_dialog_add_button(GTK_DIALOG(widget), dialog.negativeText.c_str(), GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(widget), dialog.positiveText.c_str(), GTK_RESPONSE_OK);
    gtk_window_set_keep_above(GTK_WINDOW(widget), TRUE);
    // Moved only here, since the calls above still read its texts; the connection's destroy notify
    // deletes it.
    auto* shown = new Shown{std::move(dialog)};
    g_signal_connect_data(
        widget, "response", G_CALLBACK(OnResponse), shown,
        [](gpointer data, GClosure*) { delete static_cast<Shown*>(data); }, GConnectFlags(0));
    gtk_widget_show_all(widget);
}

}  // namespace ludo
