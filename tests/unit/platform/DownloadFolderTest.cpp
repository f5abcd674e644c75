/*
 * Checks the order in which sources decide the download folder: the plain default under HOME, then
 * the user-dirs file, then the environment variable, and last a path set by hand. Each step adds a
 * stronger source on top of the earlier ones and resets the folder before asking again, except
 * after SetPath, which must win at once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/DownloadFolder.h"
#include "tests/support/TempFolder.h"

namespace ludo {
namespace {

// Sets an environment variable for the life of the object and puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            saved_ = old;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
        // Runs after the variable is back, so no path taken from the test's environment outlives
        // it.
        DownloadFolder::Reset();
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DownloadFolderTest, TheXdgDownloadDirectoryIsFoundWhereTheDesktopKeepsIt) {
    testing::TempFolder temp;
    const std::string home = temp.Path().string();
    ScopedEnv homeEnv("HOME", home);
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv direct("XDG_DOWNLOAD_DIR", std::nullopt);
    DownloadFolder::Reset();
    EXPECT_EQ(DownloadFolder::Path(), temp.Path() / "Downloads");

    std::filesystem::create_directories(temp.Path() / ".config");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read.
    std::ofstream(temp.Path() / ".config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
           "XDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n";
    DownloadFolder::Reset();
    EXPECT_EQ(DownloadFolder::Path(), temp.Path() / "Telechargements");

    // Destroyed before the earlier guard of the same variable: this one puts back the unset state,
    // then that one the original value.
    ScopedEnv set("XDG_DOWNLOAD_DIR", "/srv/downloads");
    DownloadFolder::Reset();
    EXPECT_EQ(DownloadFolder::Path(), "/srv/downloads");
    DownloadFolder::SetPath("/chosen");
    EXPECT_EQ(DownloadFolder::Path(), "/chosen");
}

}  // namespace
}  // namespace ludo
