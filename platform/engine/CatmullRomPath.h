#pragma once

#include <vector>

#include "platform/engine/Vector.h"

namespace ludo {

// A Catmull-Rom curve through a list of points, sampled a fixed number of times per segment so that a
// mover can travel it at constant speed. The curve passes through every point; the end segments use
// the end points themselves as the outer control points.
class CatmullRomPath {
  public:
    static constexpr int kSamplesPerSegment = 10;

    explicit CatmullRomPath(std::vector<Vec3> points, int samplesPerSegment = kSamplesPerSegment);

    // The point at a fraction of the whole length (0 = first point, 1 = last point).
    Vec3 At(float fraction) const;
    float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    const std::vector<Vec3>& Points() const { return points_; }

    // The point of segment `segment` (from point i to i + 1) at curve parameter t in [0, 1].
    Vec3 OnSegment(std::size_t segment, float t) const;

  private:
    std::vector<Vec3> points_;
    std::vector<Vec3> samples_;
    std::vector<float> lengths_;
};

}  // namespace ludo
