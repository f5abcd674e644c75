/*
 * Runs Xvfb as a child process, waits on a pipe for the display number it picked and exports that
 * as DISPLAY. Start has to run before the code under test opens its display, since the variable is
 * read at that point. The destructor ends the server and waits for it, so no zombie is left.
 */
#include "tests/support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace ludo::testing {

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

bool XvfbDisplay::Start(std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // Xvfb writes the display number it chose to the descriptor named by -displayfd, once it listens.
    const std::string fd = std::to_string(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    const int spawned =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that dies early ends the pipe and read returns 0
    // instead of leaving the loop to wait for the timeout.
    close(fds[1]);
    if (spawned != 0) {
        // Keeps the destructor from signalling a process that was never started. The error is in
        // the return value, not in errno.
        pid_ = -1;
        close(fds[0]);
        *error = std::string("cannot start Xvfb (is the xvfb package installed?): ") + std::strerror(spawned);
        return false;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // The number can arrive in pieces, so reading goes on to the newline: "9" and then "9\n" give
    // display 99. The timeout applies to each wait.
    while (number.empty() || number.back() != '\n') {
        if (poll(&wait, 1, 15000) <= 0) {
            break;
        }
        char buffer[16];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) {
        number.pop_back();
    }
    if (number.empty()) {
        *error = "Xvfb did not report a display within 15 s";
        return false;
    }
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
    // No accessibility bus runs beside a private display; GTK's bridge to it would only go looking.
    setenv("NO_AT_BRIDGE", "1", 1);
    return true;
}

}  // namespace ludo::testing
