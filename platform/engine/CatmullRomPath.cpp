/*
 * Turns control points into a polyline once, at construction, and answers position queries from it
 * by distance travelled. The constructor fills samples_ through OnSegment and gives lengths_ the
 * running length at the same index. At then only searches and interpolates, so nothing may change
 * one of the two lists alone.
 */
#include "platform/engine/CatmullRomPath.h"

#include <algorithm>

namespace ludo {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int samplesPerSegment) : points_(std::move(points)) {
    if (points_.empty()) {
        return;
    }
    samplesPerSegment = std::max(1, samplesPerSegment);
    samples_.push_back(points_.front());
    for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
        for (int i = 1; i <= samplesPerSegment; ++i) {
            samples_.push_back(
                OnSegment(segment, static_cast<float>(i) / static_cast<float>(samplesPerSegment)));
        }
    }
    lengths_.push_back(0);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        lengths_.push_back(lengths_.back() + (samples_[i] - samples_[i - 1]).Length());
    }
}

Vec3 CatmullRomPath::OnSegment(std::size_t segment, float t) const {
    const std::size_t last = points_.size() - 1;
    const Vec3 p1 = points_[segment];
    const Vec3 p2 = points_[std::min(segment + 1, last)];
    const Vec3 p0 = segment == 0 ? p1 : points_[segment - 1];
    // The last segment has no point beyond it: with 3 points, segment 1 gives 3 > 2, so p2 doubles
    // as p3.
    const Vec3 p3 = segment + 2 > last ? p2 : points_[segment + 2];
    if (t <= 0) {
        return p1;
    }
    if (t >= 1) {
        return p2;
    }
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

Vec3 CatmullRomPath::At(float fraction) const {
    if (samples_.empty()) {
        return {};
    }
    if (fraction <= 0 || samples_.size() == 1) {
        return samples_.front();
    }
    // When all samples coincide the length is 0, and a fraction between the ends yields the first
    // point.
    if (fraction >= 1 || Length() <= 0) {
        return fraction >= 1 ? samples_.back() : samples_.front();
    }
    const float distance = fraction * Length();
    const auto upper = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    // The first length is 0 and distance is not negative, so upper is past the first entry and i -
    // 1 is valid. With lengths 0, 4, 10 and fraction 0.7, distance is 7, i is 2 and local is 0.5.
    const std::size_t i =
        std::min<std::size_t>(static_cast<std::size_t>(upper - lengths_.begin()), samples_.size() - 1);
    const float span = lengths_[i] - lengths_[i - 1];
    const float local = span > 0 ? (distance - lengths_[i - 1]) / span : 0;
    return Vec3::Lerp(samples_[i - 1], samples_[i], local);
}

}  // namespace ludo
