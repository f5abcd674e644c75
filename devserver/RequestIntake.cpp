#include "devserver/RequestIntake.h"

#include <algorithm>
#include <utility>

#include "platform/codec/Gzip.h"
#include "platform/codec/JsonMapper.h"
#include "platform/codec/Utf8.h"

namespace ludo::devserver {

RequestIntake::Verdict RequestIntake::Offer(std::span<const std::uint8_t> body, double arrived, bool& wake) {
    wake = false;
    std::shared_ptr<RequestResponseModel::GamePlayRequest> request;
    Gzip::Inflated text;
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
        return Verdict::Unreadable;
    }
    const std::string sender = request->authorization;
    return Queue(sender, Entry{{std::move(request), arrived}, text.data.size()}, wake);
}

RequestIntake::Verdict RequestIntake::Queue(const std::string& sender, Entry entry, bool& wake) {
    std::lock_guard guard(lock_);
    Sender& waiting = senders_[sender];
    Verdict verdict = Verdict::Queued;
    if (waiting.waiting.size() >= kMaxPerSender || waiting.bytes + entry.bytes > kMaxSenderBytes) {
        verdict = Verdict::SenderFull;
    } else if (counts_.pending >= kMaxPending || counts_.pendingBytes + entry.bytes > kMaxPendingBytes) {
        verdict = Verdict::Full;
    }
    if (verdict != Verdict::Queued) {
        if (waiting.waiting.empty()) {
            senders_.erase(sender);
        }
        ++counts_.dropped;
        return verdict;
    }
    if (waiting.waiting.empty()) {
        turns_.push_back(sender);
    }
    waiting.bytes += entry.bytes;
    counts_.pending += 1;
    counts_.pendingBytes += entry.bytes;
    counts_.peakBytes = std::max(counts_.peakBytes, counts_.pendingBytes);
    ++counts_.queued;
    waiting.waiting.push_back(std::move(entry));
    wake = !awake_;
    awake_ = true;
    return verdict;
}

std::vector<RequestIntake::Request> RequestIntake::Take(std::size_t limit, bool& more) {
    std::vector<Request> taken;
    std::lock_guard guard(lock_);
    while (taken.size() < limit && !turns_.empty()) {
        std::string sender = std::move(turns_.front());
        turns_.pop_front();
        auto found = senders_.find(sender);
        Entry entry = std::move(found->second.waiting.front());
        found->second.waiting.pop_front();
        found->second.bytes -= entry.bytes;
        counts_.pending -= 1;
        counts_.pendingBytes -= entry.bytes;
        taken.push_back(std::move(entry.request));
        if (found->second.waiting.empty()) {
            senders_.erase(found);
        } else {
            turns_.push_back(std::move(sender));
        }
    }
    more = !turns_.empty();
    awake_ = more;
    return taken;
}

RequestIntake::Counts RequestIntake::Current() const {
    std::lock_guard guard(lock_);
    return counts_;
}

}  // namespace ludo::devserver
