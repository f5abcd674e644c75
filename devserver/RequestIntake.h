#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
//
// A seated player's request may also pass straight to his table's loop (Pass()), which keeps his
// requests in their order only if it never overtakes one of his that the server's loop has yet to
// hand on. So a request passes only while none of its sender's waits here or is in the loop's hands
// (taken and not yet Handled()); otherwise it queues behind them. Requests that passed count against
// the same bounds until their table has answered them (Passed()).
class RequestIntake {
  public:
    static constexpr std::size_t kMaxBodyBytes = 1u << 20;
    static constexpr std::size_t kMaxPerSender = 32;
    static constexpr std::size_t kMaxSenderBytes = 4u << 20;
    static constexpr std::size_t kMaxPending = 4096;
    static constexpr std::size_t kMaxPendingBytes = 64u << 20;

    enum class Verdict {
        Queued,
        // Admitted for its table's loop (Pass()): the caller hands it on, and calls Passed() once it
        // has been answered.
        Passing,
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
        // The inflated text's size, counted against the bounds.
        std::size_t bytes = 0;
    };

    struct Counts {
        std::size_t pending = 0;
        std::size_t pendingBytes = 0;
        // The most text that ever waited at once.
        std::size_t peakBytes = 0;
        std::uint64_t queued = 0;
        // Requests that passed straight to their tables.
        std::uint64_t passed = 0;
        std::uint64_t dropped = 0;
    };

    // Any thread (the broker's): Read() and Queue().
    Verdict Offer(std::span<const std::uint8_t> body, double arrived, bool& wake);
    // Any thread: the request of a body, or nothing when it holds none (counted as dropped).
    std::optional<Request> Read(std::span<const std::uint8_t> body, double arrived);
    // Any thread: queues a request for the server's loop. `wake` says whether the loop must be asked
    // to take: true only for the first request after the loop found the intake empty.
    Verdict Queue(Request request, bool& wake);
    // Any thread, for a request its table's loop could answer: Passing when nothing of its sender
    // waits here or is in the loop's hands, and `request` is then the caller's to hand on; otherwise
    // queued as by Queue(). Requests of one sender must be offered from one thread, in their order.
    Verdict Pass(Request& request, bool& wake);
    // Any thread: a request that passed has been answered.
    void Passed(const Request& request);
    // Any thread: a request that passed but that its table cannot take after all, queued for the
    // server's loop instead; nothing of its sender's is ahead of it there.
    Verdict Unpass(Request request, bool& wake);
    // The loop: at most `limit` requests, one of each waiting sender in turn. `more` says whether some
    // are left; when none are, the next Offer wakes the loop again.
    std::vector<Request> Take(std::size_t limit, bool& more);
    // The loop: it has handed on a request that Take() gave it, so that its sender's next request may
    // pass straight again.
    void Handled(const Request& request);
    Counts Current() const;

  private:
    struct Sender {
        std::deque<Request> waiting;
        // Taken by the loop and not yet handled.
        std::size_t inHand = 0;
        // Passed to their tables and not yet answered.
        std::size_t passing = 0;
        // Of the waiting and the passing requests.
        std::size_t bytes = 0;
    };
    using Senders = std::map<std::string, Sender, std::less<>>;

    Verdict QueueLocked(Senders::iterator sender, Request request, bool& wake);
    // Under the lock: whether the request is within its sender's and everybody's bounds.
    Verdict Admit(const Sender& sender, const Request& request) const;
    void Count(Sender& sender, const Request& request);
    // Under the lock: takes back a request that passed.
    void Unpassing(Senders::iterator sender, const Request& request);
    void Uncount(Sender& sender, const Request& request);
    // Under the lock: forgets a sender with nothing here, in hand or passing.
    void ForgetIfIdle(Senders::iterator sender);

    mutable std::mutex lock_;
    Senders senders_;
    // The senders with requests waiting, in the order of their turns.
    std::deque<std::string> turns_;
    Counts counts_;
    // A take is due: the loop was woken and has not yet found the intake empty.
    bool awake_ = false;
};

}  // namespace ludo::devserver
