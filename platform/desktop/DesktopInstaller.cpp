#include "platform/desktop/DesktopInstaller.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace ludo {

DesktopInstaller::DesktopInstaller(std::vector<std::string> command) : command_(std::move(command)) {}

bool DesktopInstaller::InstallApp(const std::string& path) {
    if (command_.empty() || command_.front().empty()) {
        Log::Error("No installer command is configured");
        return false;
    }
    std::error_code ec;
    // An absolute path never starts with '-', so the command cannot take it for an option.
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec) {
        Log::Error("Cannot hand over " + path + ": " + ec.message());
        return false;
    }
    std::vector<std::string> arguments = command_;
    arguments.push_back(absolute);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Error("Cannot start the installer " + command_.front() + ": " + std::strerror(error));
        return false;
    }
    try {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::exception& e) {
        // Without the reaper the child stays a zombie until the app ends; the hand-over still happened.
        Log::Warning(std::string("Installer started but not reaped: ") + e.what());
    }
    return true;
}

}  // namespace ludo
