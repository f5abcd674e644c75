#pragma once

#include <cstdint>

namespace ludo {

// How far a download to a file has come. `total` is zero while the server has not said how long the
// body is (no Content-Length), in which case the percentage stays at zero.
struct DownloadProgress {
    std::uint64_t received = 0;
    std::uint64_t total = 0;

    int Percent() const {
        if (total == 0) {
            return 0;
        }
        const std::uint64_t capped = received < total ? received : total;
        return static_cast<int>(capped * 100u / total);
    }
};

}  // namespace ludo
