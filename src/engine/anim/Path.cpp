/*
 * Measures a path once into a table of running distances, then answers "where is the point at this
 * share of the length" from it. Evaluate finds the table interval holding the distance, turns it
 * into a segment and a parameter, and hands those to SegmentPoint for the exact position.
 */
#include "engine/anim/Path.h"

#include <algorithm>
#include <cstddef>

namespace engine {

// points_ must stay declared before closed_, whose initializer reads its size. A straight segment
// needs one sample because its chord is exact. Three open curved points at resolution 16 give 2
// segments and 33 entries, the first being 0.
Path::Path(std::vector<Vec3> points, PathType type, bool closed, int resolution)
    : points_(std::move(points)), type_(type), closed_(closed && points_.size() > 1),
      resolution_(type == PathType::Linear ? 1 : std::max(1, resolution)) {
    int segments = SegmentCount();
    cumulative_.assign(size_t(segments * resolution_ + 1), 0.0f);
    Vec3 prev = points_.empty() ? Vec3{} : points_[0];
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= resolution_; ++k) {
            Vec3 p = SegmentPoint(s, float(k) / float(resolution_));
            size_t i = size_t(s * resolution_ + k);
            cumulative_[i] = cumulative_[i - 1] + Vec3::Distance(prev, p);
            prev = p;
        }
    length_ = cumulative_.back();
}

int Path::SegmentCount() const {
    int n = int(points_.size());
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

Vec3 Path::Point(int i) const {
    int n = int(points_.size());
    // The second modulo handles negative indices: -1 of 4 points gives 3.
    if (closed_) return points_[size_t(((i % n) + n) % n)];
    return points_[size_t(std::clamp(i, 0, n - 1))];
}

Vec3 Path::SegmentPoint(int s, float t) const {
    if (points_.empty()) return {};
    if (SegmentCount() == 0) return points_[0];
    Vec3 p1 = Point(s), p2 = Point(s + 1);
    if (type_ == PathType::Linear) return Vec3::Lerp(p1, p2, t);
    // Open ends mirror the neighbour so the curve leaves the end point along the segment.
    Vec3 p0 = (!closed_ && s == 0) ? p1 + (p1 - p2) : Point(s - 1);
    Vec3 p3 = (!closed_ && s + 1 >= int(points_.size()) - 1) ? p2 + (p2 - p1) : Point(s + 2);
    float t2 = t * t, t3 = t2 * t;
    // Uniform Catmull-Rom: t = 0 gives p1 and t = 1 gives p2.
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

Vec3 Path::Evaluate(float u) const {
    if (points_.empty()) return {};
    int segments = SegmentCount();
    if (segments == 0 || length_ <= 0) return points_[0];
    float d = std::clamp(u, 0.0f, 1.0f) * length_;
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), d);
    // Distance 0 finds entry 0, which has no interval before it.
    size_t i = size_t(std::max<std::ptrdiff_t>(1, it - cumulative_.begin()));
    i = std::min(i, cumulative_.size() - 1);
    float d0 = cumulative_[i - 1], d1 = cumulative_[i];
    // Coinciding points make an interval of zero length.
    float frac = d1 > d0 ? (d - d0) / (d1 - d0) : 0;
    float sampleT = (float(i - 1) + frac) / float(resolution_);  // in segments
    // At u = 1 sampleT equals the segment count, so the last segment is used with t = 1.
    int s = std::min(int(sampleT), segments - 1);
    return SegmentPoint(s, sampleT - float(s));
}

}  // namespace engine
