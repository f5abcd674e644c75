#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "wire/RequestResponseModel.h"

namespace ludo::devserver {

// The requests that came in from the broker and wait for the server's loop, held per sender (the
// access token a request carries) and taken in turn, one per sender, so that a flood costs the flooder
// and not the other tables. A body is read on the broker's thread: at most 1 MiB, compressed and
// inflated, as the client's own intake caps a message; then it is parsed, and the loop gets records.
// Every bound drops what is beyond it and counts it: a sender may have 32 requests and 4 MiB of text
// waiting, all senders together 4,096 requests and 64 MiB.
class RequestIntake {
  public:
    static constexpr std::size_t kMaxBodyBytes = 1u << 20;
    static constexpr std::size_t kMaxPerSender = 32;
    static constexpr std::size_t kMaxSenderBytes = 4u << 20;
    static constexpr std::size_t kMaxPending = 4096;
    static constexpr std::size_t kMaxPendingBytes = 64u << 20;

    enum class Verdict {
        Queued,
        // Not gzip, more than kMaxBodyBytes compressed or inflated, or no request inside.
        Unreadable,
        // Its sender has kMaxPerSender requests or kMaxSenderBytes waiting.
        SenderFull,
        // Everybody's requests together are at a bound.
        Full,
    };

    struct Request {
        std::shared_ptr<RequestResponseModel::GamePlayRequest> request;
        // When the broker handed the body over (steady seconds), for the latency figures.
        double arrived = 0;
    };

    struct Counts {
        std::size_t pending = 0;
        std::size_t pendingBytes = 0;
        // The most text that ever waited at once.
        std::size_t peakBytes = 0;
        std::uint64_t queued = 0;
        std::uint64_t dropped = 0;
    };

    // Any thread (the broker's). `wake` says whether the loop must be asked to take: true only for the
    // first request after the loop found the intake empty.
    Verdict Offer(std::span<const std::uint8_t> body, double arrived, bool& wake);
    // The loop: at most `limit` requests, one of each waiting sender in turn. `more` says whether some
    // are left; when none are, the next Offer wakes the loop again.
    std::vector<Request> Take(std::size_t limit, bool& more);
    Counts Current() const;

  private:
    struct Entry {
        Request request;
        std::size_t bytes = 0;
    };
    struct Sender {
        std::deque<Entry> waiting;
        std::size_t bytes = 0;
    };

    Verdict Queue(const std::string& sender, Entry entry, bool& wake);

    mutable std::mutex lock_;
    std::map<std::string, Sender, std::less<>> senders_;
    // The senders with requests waiting, in the order of their turns.
    std::deque<std::string> turns_;
    Counts counts_;
    // A take is due: the loop was woken and has not yet found the intake empty.
    bool awake_ = false;
};

}  // namespace ludo::devserver
