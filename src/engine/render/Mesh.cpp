/*
 * Builds flat-shaded triangle lists and measures their box by scanning the positions afresh on
 * each call, so there is no cached size to update.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace eng {

void Mesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
    // Corner order sets the facing: (0,0,0), (1,0,0), (0,1,0) give the normal (0,0,1), and
    // swapping two corners flips it.
    Vec3 n = Cross(b - a, c - a).Normalized();
    positions.insert(positions.end(), {a, b, c});
    normals.insert(normals.end(), {n, n, n});
}

void Mesh::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

namespace {
void Bounds(const std::vector<Vec3>& ps, Vec3& lo, Vec3& hi) {
    if (ps.empty()) {
        lo = hi = {};
        return;
    }
    // Starting from a real point keeps the origin out of a box that does not contain it.
    lo = hi = ps.front();
    for (const Vec3& p : ps) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}
}  // namespace

Vec3 Mesh::Extents() const {
    Vec3 lo, hi;
    Bounds(positions, lo, hi);
    return (hi - lo) * 0.5f;
}

Vec3 Mesh::Center() const {
    Vec3 lo, hi;
    Bounds(positions, lo, hi);
    return (hi + lo) * 0.5f;
}

}  // namespace eng
