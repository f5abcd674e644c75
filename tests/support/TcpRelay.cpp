/*
 * Relays TCP connections between a loopback port of its own and a target port on the same machine,
 * and lets a test freeze, thaw or cut them. One thread loops in Run, accepting, forwarding and
 * closing. Freeze, Thaw and the destructor change flags under lock_ and wake that thread through
 * an eventfd, while Cut only shuts sockets down and leaves closing to the thread. pairs_ is shared
 * under the same lock, and changed_ signals waiters.
 */
#include "tests/support/TcpRelay.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace ludo {
namespace {

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // One call may take only part of the data, so the loop sends the rest. MSG_NOSIGNAL turns
        // a closed peer into an error result instead of a SIGPIPE that could end the process.
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

TcpRelay::TcpRelay(int targetPort) : targetPort_(targetPort) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // If a setup step fails, no thread is started and port_ is not assigned; the destructor copes
    // with both.
    if (listenFd_ < 0 || wakeFd_ < 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 in the zeroed address lets the system pick a free port, which getsockname then reads
    // back.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
}

TcpRelay::~TcpRelay() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    Wake();
    // The thread must have ended before the sockets are closed, because it polls and closes them
    // outside the lock.
    if (thread_.joinable()) {
        thread_.join();
    }
    for (auto [accepted, target] : pairs_) {
        ::close(accepted);
        ::close(target);
    }
    for (int fd : {listenFd_, wakeFd_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// Returns once the relay's thread has taken the change, so that nothing moves after it.
void TcpRelay::Freeze() {
    // Without the thread nothing would advance applied_, and the wait below would not end.
    if (!thread_.joinable()) {
        return;
    }
    std::unique_lock guard(lock_);
    frozen_ = true;
    // The loop copies this number to applied_ only at the top of a round, after any forwarding in
    // progress. If generation_ was 4, the wait lasts until applied_ is 5.
    const int wanted = ++generation_;
    Wake();
    changed_.wait(guard, [&] { return applied_ == wanted || stopping_; });
}

void TcpRelay::Thaw() {
    {
        std::lock_guard guard(lock_);
        frozen_ = false;
    }
    // The loop would otherwise keep polling for the frozen events. Unlike Freeze, this does not
    // wait for the change to be taken.
    Wake();
}

void TcpRelay::Cut() {
    std::lock_guard guard(lock_);
    // The descriptors are not closed here, since the loop may be polling them and their numbers
    // could be reused. The shutdown makes poll report them, and Run then closes and removes the
    // pairs.
    for (auto [accepted, target] : pairs_) {
        ::shutdown(accepted, SHUT_RDWR);
        ::shutdown(target, SHUT_RDWR);
    }
}

int TcpRelay::OpenConnections() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(pairs_.size());
}

bool TcpRelay::WaitForOpenConnections(int count, std::chrono::milliseconds timeout) {
    std::unique_lock guard(lock_);
    // Waits for exactly this count, not for at least this many, and gives false when the time runs
    // out first.
    return changed_.wait_for(guard, timeout, [&] { return static_cast<int>(pairs_.size()) == count; });
}

void TcpRelay::Wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

// A frozen relay asks only whether a side hung up, so that it reads nothing; a thawed one forwards.
void TcpRelay::Run() {
    for (;;) {
        // Rebuilt each round: slots 0 and 1 are fixed, and pair i takes slots 2 + 2i and 3 + 2i,
        // so pair 1 has 4 and 5.
        std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
        std::vector<std::pair<int, int>> pairs;
        short events = 0;
        {
            std::lock_guard guard(lock_);
            if (stopping_) {
                return;
            }
            // Working on a copy frees the lock during poll and keeps the indexes matching fds
            // while Accept and the erase below change pairs_.
            pairs = pairs_;
            events = frozen_ ? POLLRDHUP : POLLIN;
            applied_ = generation_;
        }
        changed_.notify_all();
        for (auto [accepted, target] : pairs) {
            fds.push_back({accepted, events, 0});
            fds.push_back({target, events, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) <= 0) {
            continue;
        }
        if (fds[0].revents & POLLIN) {
            std::uint64_t counter = 0;
            // Reading sets the counter back to zero; otherwise poll would return at once in every
            // round.
            [[maybe_unused]] auto got = ::read(wakeFd_, &counter, sizeof counter);
        }
        if (fds[1].revents & POLLIN) {
            Accept();
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const pollfd& accepted = fds[2 + 2 * i];
            const pollfd& target = fds[3 + 2 * i];
            bool open = true;
            if (events == POLLRDHUP) {
                open = ((accepted.revents | target.revents) & (POLLRDHUP | POLLHUP | POLLERR)) == 0;
            } else {
                // Hang-ups and errors also lead to a read, so data still waiting is passed on
                // before the end is noticed.
                if (accepted.revents != 0) {
                    open = Forward(accepted.fd, target.fd);
                }
                if (open && target.revents != 0) {
                    open = Forward(target.fd, accepted.fd);
                }
            }
            if (!open) {
                ::close(pairs[i].first);
                ::close(pairs[i].second);
                std::lock_guard guard(lock_);
                std::erase(pairs_, pairs[i]);
                changed_.notify_all();
            }
        }
    }
}

void TcpRelay::Accept() {
    int accepted = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0) {
        return;
    }
    int target = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(targetPort_));
    // A client whose target cannot be reached is closed at once and never enters pairs_, so it is
    // not counted as open.
    if (target < 0 || ::connect(target, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(accepted);
        if (target >= 0) {
            ::close(target);
        }
        return;
    }
    std::lock_guard guard(lock_);
    pairs_.emplace_back(accepted, target);
    changed_.notify_all();
}

bool TcpRelay::Forward(int from, int to) {
    char buffer[16384];
    ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
    // Moves at most 16384 bytes; what remains makes the next poll return again. A result of 0
    // means the sender has finished, a negative one an error, and either makes Run close both
    // sides.
    return got > 0 && SendAll(to, buffer, static_cast<std::size_t>(got));
}

}  // namespace ludo
