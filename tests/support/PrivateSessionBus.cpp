/*
 * Runs a dbus-daemon child process on a configuration written to the object's temporary folder,
 * and learns its address through a pipe. Start writes the file, spawns the daemon and reads the
 * address line; address_ is filled only when that has worked. The destructor ends the child and
 * reaps it, even if no address ever arrived.
 */
#include "tests/support/PrivateSessionBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

extern char** environ;

namespace ludo::testing {

PrivateSessionBus::~PrivateSessionBus() {
    // Without a child pid_ is -1, and kill with -1 would signal every process the user may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Reaps the child so that no zombie stays behind; the folder member is destroyed only
        // after this body, when the daemon has gone.
        waitpid(pid_, &status, 0);
    }
}

bool PrivateSessionBus::Start(std::string* error) {
    const std::string config = (folder_.Path() / "session.conf").string();
    {
        // The enclosing block closes the stream, so the whole file is written out before the
        // daemon reads it.
        std::ofstream out(config);
        out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:path="
            << (folder_.Path() / "bus").string()
            << "</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n";
    }
    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // The daemon writes its address to the descriptor named by --print-address once it listens.
    const std::string configArgument = "--config-file=" + config;
    // The child inherits the write end under the same number, which is why the number can be
    // passed as text.
    const std::string printArgument = "--print-address=" + std::to_string(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"dbus-daemon", configArgument.c_str(), "--nofork", printArgument.c_str(), nullptr};
    const int spawned =
        posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its own copy of the write end; otherwise read would never see end of file
    // if the daemon exits early.
    close(fds[1]);
    if (spawned != 0) {
        // After a failed spawn the stored pid is unspecified, so it is reset to keep the
        // destructor from signalling a stranger. The error number is the return value here, not
        // errno.
        pid_ = -1;
        close(fds[0]);
        *error = std::string("cannot start dbus-daemon (is the dbus-daemon package installed?): ") +
                 std::strerror(spawned);
        return false;
    }
    std::string address;
    pollfd wait{fds[0], POLLIN, 0};
    // The address may arrive in pieces, so reading goes on until its newline. The 15000 ms apply
    // to each poll; a time-out, an error or end of file leaves the loop.
    while (address.empty() || address.back() != '\n') {
        if (poll(&wait, 1, 15000) <= 0) {
            break;
        }
        char buffer[256];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        address.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) {
        address.pop_back();
    }
    if (address.empty()) {
        *error = "dbus-daemon did not report its address within 15 s";
        return false;
    }
    address_ = address;
    return true;
}

}  // namespace ludo::testing
