#include "platform/desktop/DesktopInstaller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/TempFolder.h"

namespace ludo {
namespace {

namespace fs = std::filesystem;

std::string WaitForFile(const fs::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(path) && fs::file_size(path) > 0) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

TEST(DesktopInstallerTest, HandsTheAbsolutePathOverAsOneArgumentWithoutAShell) {
    testing::TempFolder folder;
    const fs::path seen = folder.Path() / "seen";
    // The configured command records how many arguments it got and the last one, byte for byte.
    DesktopInstaller installer({"/bin/sh", "-c", "printf '%s|%s' \"$#\" \"$1\" > \"$0\"", seen.string()});
    const fs::path package = folder.Path() / "Apk Download; touch pwned $(id).apk";
    std::ofstream(package) << "package";
    ASSERT_TRUE(installer.InstallApp(package.string()));
    EXPECT_EQ(WaitForFile(seen), "1|" + package.string());
    EXPECT_FALSE(fs::exists(folder.Path() / "pwned"));
}

TEST(DesktopInstallerTest, ACommandThatCannotStartSaysSo) {
    DesktopInstaller missing({"/nonexistent/ludo-installer"});
    EXPECT_FALSE(missing.InstallApp("/tmp/ApkDownload.apk"));
    DesktopInstaller empty{std::vector<std::string>{}};
    EXPECT_FALSE(empty.InstallApp("/tmp/ApkDownload.apk"));
}

TEST(DesktopInstallerTest, OpensWithTheDesktopOpenerByDefault) {
    EXPECT_EQ(DesktopInstaller().Command(), std::vector<std::string>{"xdg-open"});
}

}  // namespace
}  // namespace ludo
