/*
 * Judges each stamp against the last one taken and the latest one reached, changing its state only
 * when the message is accepted.
 */
#include "protocol/MessageOrdering.h"

MessageOrdering::Verdict MessageOrdering::Admit(std::int64_t stamp, bool ourTableDetail) {
    const bool asked = ourTableDetail && tableDetailExpected_;
    if (!asked) {
        // An equal stamp is stale too, so a repeated message is dropped.
        if (stamp != 0 && stamp <= oldTimeStamp_) {
            return Verdict::Stale;
        }
        // Both positive here, so the difference cannot overflow.
        if (latestStamp_ > 0 && stamp > latestStamp_ && stamp - latestStamp_ > kMaxLead) {
            return Verdict::FarAhead;
        }
    }
    if (ourTableDetail) {
        tableDetailExpected_ = false;
    }
    oldTimeStamp_ = stamp;
    if (asked) {
        // May move the latest stamp back.
        latestStamp_ = stamp > 0 ? stamp : 0;
    } else if (stamp > latestStamp_) {
        latestStamp_ = stamp;
    }
    return Verdict::Accepted;
}
