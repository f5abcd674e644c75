/*
 * Counts times in buckets that grow by a constant factor, so memory stays fixed however many are
 * recorded. Record() adds to a bucket, the total and the maximum under one lock, and Percentile()
 * walks the buckets upwards until enough times are covered. A percentile is therefore a bucket's
 * upper bound, not an exact recorded time, while Max() is exact.
 */
#include "devserver/LatencyHistogram.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ludo::devserver {
namespace {

constexpr double kSmallest = 1e-6;
// Each bucket is this much wider than the one before: 512 of them reach past a minute.
constexpr double kGrowth = 1.036;

}  // namespace

int LatencyHistogram::BucketOf(double seconds) {
    if (seconds <= kSmallest) {
        return 0;
    }
    // 2 microseconds give 1 + int(19.6) = 20, whose upper bound is about 2.03 microseconds. Times
    // past the last bound, about 70 seconds, are all counted in the last bucket.
    int bucket = 1 + static_cast<int>(std::log(seconds / kSmallest) / std::log(kGrowth));
    return std::min(bucket, kBuckets - 1);
}

double LatencyHistogram::UpperBound(int bucket) {
    return kSmallest * std::pow(kGrowth, bucket);
}

double LatencyHistogram::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LatencyHistogram::Record(double seconds) {
    std::lock_guard guard(lock_);
    ++counts_[static_cast<std::size_t>(BucketOf(seconds))];
    ++total_;
    max_ = std::max(max_, seconds);
}

double LatencyHistogram::Percentile(double fraction) const {
    std::lock_guard guard(lock_);
    if (total_ == 0) {
        return 0;
    }
    auto wanted = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(total_)));
    std::uint64_t seen = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        seen += counts_[static_cast<std::size_t>(bucket)];
        // The floor of 1 matters for a fraction of 0: without it an empty first bucket would
        // already satisfy the test.
        if (seen >= std::max<std::uint64_t>(wanted, 1)) {
            // A bucket's bound can lie above everything recorded: a single time of 2 microseconds
            // would otherwise read as 2.03.
            return std::min(UpperBound(bucket), max_);
        }
    }
    return max_;
}

std::uint64_t LatencyHistogram::Count() const {
    std::lock_guard guard(lock_);
    return total_;
}

void LatencyHistogram::Reset() {
    std::lock_guard guard(lock_);
    counts_.fill(0);
    total_ = 0;
    max_ = 0;
}

double LatencyHistogram::Max() const {
    std::lock_guard guard(lock_);
    return max_;
}

}  // namespace ludo::devserver
