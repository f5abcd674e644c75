#pragma once

#include <array>
#include <cstdint>
#include <mutex>

namespace ludo::devserver {

// Times from a request's arrival to the server's answer, in buckets a few percent wide from a
// microsecond to a minute, so that percentiles cost nothing to keep. Safe from any thread.
class LatencyHistogram {
  public:
    void Record(double seconds);
    // Records the time since `arrived`, a moment of Now().
    void RecordSince(double arrived) { Record(Now() - arrived); }
    // Seconds of the steady clock, the base of the moments a request arrives at.
    static double Now();
    // The time below which `fraction` (0..1) of the recorded times fall; 0 when nothing was recorded.
    double Percentile(double fraction) const;
    std::uint64_t Count() const;
    double Max() const;
    void Reset();

  private:
    static constexpr int kBuckets = 512;
    static int BucketOf(double seconds);
    static double UpperBound(int bucket);

    mutable std::mutex lock_;
    std::array<std::uint64_t, kBuckets> counts_{};
    std::uint64_t total_ = 0;
    double max_ = 0;
};

}  // namespace ludo::devserver
