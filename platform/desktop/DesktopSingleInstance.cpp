/*
 * Decides whether this process runs the client or hands its link to one already running, by
 * registering a GApplication whose id comes from the data folder. Only a primary keeps the
 * application after Claim, and its later Claim calls just return the stored role. After Alone or
 * Forwarded the pointer is null again, so another Claim starts afresh.
 */
#include "platform/desktop/DesktopSingleInstance.h"

#include <gio/gio.h>

namespace ludo {

DesktopSingleInstance::DesktopSingleInstance(const std::filesystem::path& dataFolder)
    : id_(IdFor(dataFolder)) {}

DesktopSingleInstance::~DesktopSingleInstance() {
    if (application_ != nullptr) {
        g_object_unref(application_);
    }
}

std::string DesktopSingleInstance::IdFor(const std::filesystem::path& dataFolder) {
    std::error_code ignored;
    // Resolves links and dots, so different spellings of one folder give one id, and accepts a
    // folder that does not exist yet. On failure it returns an empty path, which the fallback
    // below catches.
    std::filesystem::path absolute = std::filesystem::weakly_canonical(dataFolder, ignored);
    if (absolute.empty()) {
        absolute = std::filesystem::absolute(dataFolder, ignored);
    }
    gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, absolute.c_str(), -1);
    // An element of an application id may not start with a digit.
    std::string id = "com.quorvel.Ludo.d" + std::string(digest).substr(0, 16);
    g_free(digest);
    return id;
}

DesktopSingleInstance::Role DesktopSingleInstance::Claim(const std::string& link, std::string* error) {
    if (application_ != nullptr) {
        return role_;
    }
    if (!g_application_id_is_valid(id_.c_str())) {
        if (error != nullptr) {
            *error = "not an application id: " + id_;
        }
        return role_ = Role::Alone;
    }
    application_ = g_application_new(id_.c_str(), G_APPLICATION_HANDLES_OPEN);
    GError* failure = nullptr;
    if (!g_application_register(application_, nullptr, &failure)) {
        if (error != nullptr) {
            *error = failure != nullptr ? failure->message : "the session bus cannot be reached";
        }
        // Freed only after its message has been copied into the caller's string.
        g_clear_error(&failure);
        g_clear_object(&application_);
        return role_ = Role::Alone;
    }
    if (!g_application_get_is_remote(application_)) {
        return role_ = Role::Primary;
    }
    // On a remote application, activate and open do not run here but are sent to the primary.
    if (link.empty()) {
        g_application_activate(application_);
    } else {
        GFile* file = g_file_new_for_uri(link.c_str());
        GFile* files[] = {file};
        g_application_open(application_, files, 1, "");
        g_object_unref(file);
    }
    // The calls go out asynchronously; they must leave before this process does.
    if (GDBusConnection* bus = g_application_get_dbus_connection(application_)) {
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
    g_clear_object(&application_);
    return role_ = Role::Forwarded;
}

GApplication* DesktopSingleInstance::Application() const {
    return role_ == Role::Primary ? application_ : nullptr;
}

}  // namespace ludo
