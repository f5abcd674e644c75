/*
 * Admits request bodies and hands them to the server's loop in fair turns, or lets them pass to a
 * table's loop. A body is inflated and parsed outside the lock; after that, lock_ guards the
 * senders, turns_, the counters and awake_. Queued requests go through Take and then Handled,
 * passing ones through Passed or Unpass, and the bounds are charged on entry and released on the
 * way out. A sender's name stands in turns_ exactly while he has requests waiting.
 */
#include "devserver/RequestIntake.h"

#include <algorithm>
#include <utility>

#include "platform/codec/Gzip.h"
#include "platform/codec/JsonMapper.h"
#include "platform/codec/Utf8.h"

namespace ludo::devserver {

RequestIntake::Verdict RequestIntake::Offer(std::span<const std::uint8_t> body, double arrived, bool& wake) {
    wake = false;
    std::optional<Request> request = Read(body, arrived);
    if (!request) {
        return Verdict::Unreadable;
    }
    return Queue(std::move(*request), wake);
}

std::optional<RequestIntake::Request> RequestIntake::Read(std::span<const std::uint8_t> body,
                                                          double arrived) {
    std::shared_ptr<RequestResponseModel::GamePlayRequest> request;
    Gzip::Inflated text;
    // Checked before inflating; the second limit caps the text, since a small body can inflate to
    // a large one.
    if (body.size() <= kMaxBodyBytes) {
        text = Gzip::Inflate(body, kMaxBodyBytes);
    }
    if (text.ok) {
        Utf8::RepairInPlace(text.data);
        request = JsonMapper::ParseString<RequestResponseModel::GamePlayRequest>(text.data);
    }
    if (!request) {
        std::lock_guard guard(lock_);
        ++counts_.dropped;
        return std::nullopt;
    }
    return Request{std::move(request), arrived, text.data.size()};
}

RequestIntake::Verdict RequestIntake::Queue(Request request, bool& wake) {
    std::lock_guard guard(lock_);
    auto sender = senders_.try_emplace(request.request->authorization).first;
    return QueueLocked(sender, std::move(request), wake);
}

RequestIntake::Verdict RequestIntake::QueueLocked(Senders::iterator sender, Request request, bool& wake) {
    wake = false;
    if (Verdict verdict = Admit(sender->second, request); verdict != Verdict::Queued) {
        ++counts_.dropped;
        // The caller may just have created this record; without this, refused requests would leave
        // empty senders behind.
        ForgetIfIdle(sender);
        return verdict;
    }
    // Tested before push_back: a sender already waiting has his turn, and a second entry would
    // give him two per round.
    if (sender->second.waiting.empty()) {
        turns_.push_back(sender->first);
    }
    Count(sender->second, request);
    ++counts_.queued;
    sender->second.waiting.push_back(std::move(request));
    wake = !awake_;
    awake_ = true;
    return Verdict::Queued;
}

RequestIntake::Verdict RequestIntake::Pass(Request& request, bool& wake) {
    wake = false;
    std::lock_guard guard(lock_);
    auto sender = senders_.try_emplace(request.request->authorization).first;
    if (!sender->second.waiting.empty() || sender->second.inHand > 0) {
        // The loop has one of his to hand on yet, maybe to this same table: this one follows it.
        return QueueLocked(sender, std::move(request), wake);
    }
    if (Verdict verdict = Admit(sender->second, request); verdict != Verdict::Queued) {
        ++counts_.dropped;
        ForgetIfIdle(sender);
        return verdict;
    }
    // A passing request is charged like a waiting one, but its charge lasts until Passed or
    // Unpass, whereas Take releases a waiting one's.
    Count(sender->second, request);
    ++sender->second.passing;
    ++counts_.passed;
    return Verdict::Passing;
}

void RequestIntake::Passed(const Request& request) {
    std::lock_guard guard(lock_);
    auto sender = senders_.find(request.request->authorization);
    if (sender != senders_.end() && sender->second.passing > 0) {
        Unpassing(sender, request);
        ForgetIfIdle(sender);
    }
}

RequestIntake::Verdict RequestIntake::Unpass(Request request, bool& wake) {
    std::lock_guard guard(lock_);
    auto sender = senders_.try_emplace(request.request->authorization).first;
    // Its own charge is returned first, within the same lock, so the request cannot be refused for
    // the room it already held.
    if (sender->second.passing > 0) {
        Unpassing(sender, request);
        --counts_.passed;
    }
    return QueueLocked(sender, std::move(request), wake);
}

// Does not erase an idle sender, as Unpass goes on using the iterator.
void RequestIntake::Unpassing(Senders::iterator sender, const Request& request) {
    --sender->second.passing;
    Uncount(sender->second, request);
}

// The sender's bounds come first, so SenderFull wins when both are reached. With 30 waiting and 2
// passing the next is refused; text may reach exactly 4 MiB.
RequestIntake::Verdict RequestIntake::Admit(const Sender& sender, const Request& request) const {
    if (sender.waiting.size() + sender.passing >= kMaxPerSender ||
        sender.bytes + request.bytes > kMaxSenderBytes) {
        return Verdict::SenderFull;
    }
    if (counts_.pending >= kMaxPending || counts_.pendingBytes + request.bytes > kMaxPendingBytes) {
        return Verdict::Full;
    }
    return Verdict::Queued;
}

void RequestIntake::Count(Sender& sender, const Request& request) {
    sender.bytes += request.bytes;
    counts_.pending += 1;
    counts_.pendingBytes += request.bytes;
    counts_.peakBytes = std::max(counts_.peakBytes, counts_.pendingBytes);
}

void RequestIntake::Uncount(Sender& sender, const Request& request) {
    sender.bytes -= request.bytes;
    counts_.pending -= 1;
    counts_.pendingBytes -= request.bytes;
}

void RequestIntake::ForgetIfIdle(Senders::iterator sender) {
    // A request in hand keeps the record alive, so that Pass still sees it and queues the next one
    // behind it.
    if (sender->second.waiting.empty() && sender->second.inHand == 0 && sender->second.passing == 0) {
        senders_.erase(sender);
    }
}

std::vector<RequestIntake::Request> RequestIntake::Take(std::size_t limit, bool& more) {
    std::vector<Request> taken;
    std::lock_guard guard(lock_);
    // If A has three waiting and B one, a limit of 3 takes A, B, A; one of A's stays and more is
    // true.
    while (taken.size() < limit && !turns_.empty()) {
        std::string name = std::move(turns_.front());
        turns_.pop_front();
        Sender& sender = senders_.find(name)->second;
        Request request = std::move(sender.waiting.front());
        sender.waiting.pop_front();
        Uncount(sender, request);
        ++sender.inHand;
        taken.push_back(std::move(request));
        if (!sender.waiting.empty()) {
            turns_.push_back(std::move(name));
        }
    }
    more = !turns_.empty();
    // While requests are left awake_ stays true and Queue asks for no wake, so the caller must
    // take again when more is set.
    awake_ = more;
    return taken;
}

void RequestIntake::Handled(const Request& request) {
    std::lock_guard guard(lock_);
    auto sender = senders_.find(request.request->authorization);
    if (sender == senders_.end() || sender->second.inHand == 0) {
        return;
    }
    --sender->second.inHand;
    ForgetIfIdle(sender);
}

RequestIntake::Counts RequestIntake::Current() const {
    std::lock_guard guard(lock_);
    return counts_;
}

}  // namespace ludo::devserver
