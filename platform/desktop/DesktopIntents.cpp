/*
 * Opens addresses and shares text through one replaceable launcher, which by default is the
 * desktop's own handler lookup. Web addresses pass a scheme check before they reach it, while mail
 * goes to it directly, because OpenUrl would refuse a mailto address. The share chooser only shows
 * itself and returns; its copy or mail step happens later in the response callback. The requests
 * that a desktop cannot serve answer false.
 */
#include "platform/desktop/DesktopIntents.h"

#include <gtk/gtk.h>

#include "platform/Log.h"
#include "platform/codec/Uri.h"

namespace ludo {
namespace {

// Positive values, because GTK's own responses such as GTK_RESPONSE_CANCEL are negative and must
// not collide with these.
enum ShareResponse { kCopy = 1, kMail = 2 };

bool CopyToClipboard(const std::string& text) {
    if (gdk_display_get_default() == nullptr) {
        return false;
    }
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<int>(text.size()));
    // Asks the clipboard manager to take the text over, so that it can still be pasted after the
    // program has ended.
    gtk_clipboard_store(clipboard);
    return true;
}

bool Mail(const DesktopIntents::Launcher& launcher, const std::string& text) {
    // The text is encoded because a plain "&" in it would end the body and start another mail
    // field. An empty launcher gives false instead of a throwing call.
    return launcher && launcher("mailto:?body=" + Uri::PercentEncode(text));
}

// The chooser stays on screen for as long as the player likes, perhaps longer than the intents that
// opened it, so it keeps its own copy of what its answers need rather than a pointer back.
struct ShareRequest {
    DesktopIntents::Launcher launcher;
    std::string text;
};

void OnShareResponse(GtkDialog* dialog, int response, gpointer data) {
    const auto* request = static_cast<const ShareRequest*>(data);
    if (response == kCopy) {
        CopyToClipboard(request->text);
    } else if (response == kMail) {
        Mail(request->launcher, request->text);
    }
    // Each response closes the chooser, cancel included. This comes last because the request is
    // deleted with the signal connection, so nothing may read it afterwards.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

}  // namespace

DesktopIntents::DesktopIntents() : launcher_(LaunchWithDesktop) {}

DesktopIntents::DesktopIntents(Launcher launcher) : launcher_(std::move(launcher)) {}

bool DesktopIntents::LaunchWithDesktop(const std::string& uri) {
    GError* error = nullptr;
    const bool ok = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error) != FALSE;
    if (!ok) {
        Log::Warning(std::string("The desktop could not open the address: ") +
                     (error != nullptr ? error->message : "no handler"));
    }
    // Frees the error if one was set and does nothing when it is null, so both outcomes pass
    // through here.
    g_clear_error(&error);
    return ok;
}

bool DesktopIntents::OpenUrl(const std::string& url) {
    const auto uri = Uri::Parse(url);
    if (!uri || !uri->IsHttp()) {
        Log::Warning("Only http and https addresses are opened with the system");
        return false;
    }
    return launcher_ && launcher_(url);
}

// True means that the chooser is on screen, not that the player shared anything. Without a display
// no widget can be made, so the answer is false.
bool DesktopIntents::ShowShareChooser(const std::string& text, const std::string& title) {
    if (gdk_display_get_default() == nullptr) {
        return false;
    }
    GtkWidget* dialog =
        gtk_dialog_new_with_buttons(title.c_str(), nullptr, GTK_DIALOG_DESTROY_WITH_PARENT, "_Copy", kCopy,
                                    "_Mail", kMail, "_Cancel", GTK_RESPONSE_CANCEL, nullptr);
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 48);
    gtk_widget_set_margin_start(label, 16);
    gtk_widget_set_margin_end(label, 16);
    gtk_widget_set_margin_top(label, 12);
    gtk_widget_set_margin_bottom(label, 12);
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), label);
    // From here on the signal connection owns the request, and its destroy notify deletes it when
    // the dialog goes.
    auto* request = new ShareRequest{launcher_, text};
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(OnShareResponse), request,
        [](gpointer data, GClosure*) { delete static_cast<ShareRequest*>(data); }, GConnectFlags(0));
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_widget_show_all(dialog);
    return true;
}

bool DesktopIntents::CopyText(const std::string& text) {
    return CopyToClipboard(text);
}

bool DesktopIntents::MailText(const std::string& text) {
    return Mail(launcher_, text);
}

bool DesktopIntents::ShareWithPackage(const std::string& /*text*/, const std::string& /*packageName*/) {
    return false;
}

bool DesktopIntents::CallActivityMethod(const std::string& /*method*/, const std::string& /*argument*/) {
    return false;
}

bool DesktopIntents::OpenCustomTab(const std::string& url) {
    return OpenUrl(url);
}

bool DesktopIntents::OpenLocationSettings() {
    Log::Info("The desktop has no location settings page to open");
    return false;
}

bool DesktopIntents::OpenAppSettings() {
    Log::Info("The desktop has no settings page for the app");
    return false;
}

}  // namespace ludo
