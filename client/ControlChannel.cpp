/*
 * Carries command lines from a file descriptor to the main loop: a reader thread collects bytes,
 * cuts them at newlines and posts a call of the handler for each non-empty line, so the handler
 * does not run on the reader thread.
 */
#include "client/ControlChannel.h"

#include <poll.h>
#include <unistd.h>

#include "platform/engine/PostQueue.h"

ControlChannel::ControlChannel(ludo::PostQueue& posts, Handler handler, int fd)
    : posts_(posts), handler_(std::move(handler)), fd_(fd), thread_([this] { Read(); }) {}

ControlChannel::~ControlChannel() {
    Stop();
}

void ControlChannel::Stop() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ControlChannel::Read() {
    std::string pending;
    char buffer[4096];
    while (!stop_) {
        pollfd watched{fd_, POLLIN, 0};
        // The 100 ms timeout lets the loop look at stop_ again when no input comes.
        const int ready = ::poll(&watched, 1, 100);
        if (ready <= 0) {
            continue;
        }
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            // The other end is closed: no more commands will come, and the run goes on without them.
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        // One read may bring several lines or part of one; the rest waits in pending for the next
        // read.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (!line.empty()) {
                posts_.Post([handler = handler_, line = std::move(line)] { handler(line); });
            }
        }
    }
}
