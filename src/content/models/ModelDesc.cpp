/*
 * Turns mesh points into model space and folds them into one box, from which the half sizes
 * follow; parts without a mesh add nothing to the box or the triangle count.
 */
#include "content/models/ModelDesc.h"

#include <algorithm>

eng::Vec3 ModelPart::ToModel(eng::Vec3 p) const {
    eng::Quat q = eng::Quat::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    return q * p.Scaled(scale) + position;
}

void ModelDesc::Bounds(eng::Vec3& lo, eng::Vec3& hi) const {
    bool any = false;
    lo = hi = {};
    for (const ModelPart& part : parts) {
        if (!part.mesh) continue;
        for (eng::Vec3 p : part.mesh->positions) {
            eng::Vec3 m = part.ToModel(p);
            // The first point seeds both corners, because starting from zero would pull the origin
            // into a box that lies elsewhere. Without any point both stay zero.
            if (!any) {
                lo = hi = m;
                any = true;
            }
            lo = {std::min(lo.x, m.x), std::min(lo.y, m.y), std::min(lo.z, m.z)};
            hi = {std::max(hi.x, m.x), std::max(hi.y, m.y), std::max(hi.z, m.z)};
        }
    }
}

eng::Vec3 ModelDesc::Extents() const {
    eng::Vec3 lo, hi;
    Bounds(lo, hi);
    return (hi - lo) * 0.5f;
}

int ModelDesc::TriangleCount() const {
    int count = 0;
    for (const ModelPart& part : parts)
        if (part.mesh) count += part.mesh->TriangleCount();
    return count;
}
