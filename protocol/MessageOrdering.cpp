#include "protocol/MessageOrdering.h"

bool MessageOrdering::Admit(std::int64_t stamp, bool ourTableDetail) {
    const bool asked = ourTableDetail && tableDetailExpected_;
    if (!asked && stamp != 0 && stamp <= oldTimeStamp_) {
        return false;
    }
    if (ourTableDetail) {
        tableDetailExpected_ = false;
    }
    oldTimeStamp_ = stamp;
    return true;
}
