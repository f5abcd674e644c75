#pragma once

#include <filesystem>

namespace ludo {

// The app's private, persistent data folder: stored values, the unpacked web content, downloads. By
// default $XDG_DATA_HOME/ludo-client, else ~/.local/share/ludo-client (the XDG base directory rule);
// the client's --data-dir replaces it before the first scene loads.
class DataFolder {
  public:
    static std::filesystem::path Path();
    static void SetPath(std::filesystem::path path);
    // Back to the default of the environment.
    static void Reset();

    // Creates the folder and its missing parents, each readable by this user only (mode 0700). True when
    // the folder exists afterwards.
    static bool Ensure(const std::filesystem::path& folder);

  private:
    static std::filesystem::path DefaultPath();
};

}  // namespace ludo
