// A path through points: straight segments or a Catmull-Rom curve (which passes through
// every point), open or closed (back to the first point). Evaluated by distance along
// it, so a tween moves at an even speed; the length table is built once per path.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

class Path {
public:
    Path() = default;
    /// `resolution`: samples per curved segment for the length table.
    Path(std::vector<Vec3> points, PathType type, bool closed, int resolution = 16);

    /// The point at `u` of the way along (0..1 of the length; clamped).
    Vec3 Evaluate(float u) const;
    /// The point at parameter `t` (0..1) of segment `segment` (segment i starts at point i).
    Vec3 SegmentPoint(int segment, float t) const;
    float Length() const { return length_; }
    int SegmentCount() const;
    const std::vector<Vec3>& points() const { return points_; }
    bool closed() const { return closed_; }
    bool Empty() const { return points_.empty(); }

private:
    Vec3 Point(int i) const;  // wraps when closed, clamps when open
    std::vector<Vec3> points_;
    PathType type_ = PathType::Linear;
    bool closed_ = false;
    int resolution_ = 16;
    std::vector<float> cumulative_;  // distance at each sample; samples are uniform in t per segment
    float length_ = 0;
};

}  // namespace engine
