#pragma once

#include <filesystem>
#include <string>

typedef struct _GApplication GApplication;

namespace ludo {

// One running client per data folder in a desktop session. The first start owns a GApplication of the
// folder's own id on the session bus and becomes the primary; a later start with the same folder hands
// its app link to the primary (the primary's "open" signal, see DesktopAppLinks) or, without a link,
// asks it to come to the front (its "activate" signal), and ends. Two clients never share one folder's
// files that way. Without a session bus every start runs on its own.
class DesktopSingleInstance {
  public:
    enum class Role {
        // This process runs the client; Application() receives the later starts.
        Primary,
        // Another process runs it and has been handed the link.
        Forwarded,
        // No session bus: this process runs the client, and nobody can reach it.
        Alone,
    };

    explicit DesktopSingleInstance(const std::filesystem::path& dataFolder);
    ~DesktopSingleInstance();
    DesktopSingleInstance(const DesktopSingleInstance&) = delete;
    DesktopSingleInstance& operator=(const DesktopSingleInstance&) = delete;

    // Registers on the session bus; when another process is the primary, sends it `link` (or an
    // activation when `link` is empty) before it returns Forwarded. `error` says why a start is Alone.
    Role Claim(const std::string& link, std::string* error = nullptr);

    // The application, for the primary's signals; null unless Claim made this the primary.
    GApplication* Application() const;
    const std::string& Id() const { return id_; }

    // The application id of a data folder: the app's id and a digest of the folder's absolute path.
    static std::string IdFor(const std::filesystem::path& dataFolder);

  private:
    std::string id_;
    GApplication* application_ = nullptr;
    Role role_ = Role::Alone;
};

}  // namespace ludo
