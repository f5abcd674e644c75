#pragma once

#include <filesystem>

namespace ludo {

// The user's shared download folder, where the app saves pictures for the user to keep. By default the
// XDG download directory ($XDG_DOWNLOAD_DIR, else the entry in user-dirs.dirs, else ~/Downloads); a
// shell or test can set another.
class DownloadFolder {
  public:
    static std::filesystem::path Path();
    static void SetPath(std::filesystem::path path);
    static void Reset();

  private:
    static std::filesystem::path DefaultPath();
};

}  // namespace ludo
