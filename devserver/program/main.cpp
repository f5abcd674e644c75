/*
 * Runs the development server as a process: it reads the options, starts the server, prints the
 * ready line and sleeps until SIGINT or SIGTERM, then stops it. The exit code is 2 for bad
 * options, 1 for a failed start and 0 otherwise.
 */
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/CommandLine.h"
#include "devserver/DevServer.h"
#include "platform/Log.h"

using ludo::devserver::CommandLine;
using ludo::devserver::DevServer;

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = CommandLine::Parse(args, error);
    if (!parsed) {
        std::cerr << "ludo-devserver: " << error << "\n\"ludo-devserver --help\" lists the options.\n";
        return 2;
    }
    if (parsed->help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    // Blocked before any thread starts, so that every thread inherits the mask and the signals wait for
    // sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, writing to a connection the peer has closed could kill the process; now the
    // write fails with EPIPE instead.
    signal(SIGPIPE, SIG_IGN);

    DevServer server(std::move(parsed->config));
    if (!server.Start(error)) {
        std::cerr << "ludo-devserver: " << error << '\n';
        return 1;
    }
    // endl flushes, so a script reading the output through a pipe sees the line at once.
    std::cout << server.ReadyLine() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    ludo::Log::Info(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
    server.Stop();
    return 0;
}
