#pragma once
// Geometry checks shared by the model tests.

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Mesh.h"

namespace meshcheck {

inline bool Finite(eng::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The number of directed edges without their reverse: 0 for a closed surface whose
// triangles are all wound the same way.
inline int UnpairedEdges(const eng::Mesh& mesh) {
    using Key = std::tuple<float, float, float, float, float, float>;
    std::map<Key, int> edges;
    const auto& p = mesh.positions;
    for (size_t i = 0; i + 2 < p.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            eng::Vec3 a = p[i + k], b = p[i + (k + 1) % 3];
            edges[{a.x, a.y, a.z, b.x, b.y, b.z}] += 1;
            edges[{b.x, b.y, b.z, a.x, a.y, a.z}] -= 1;
        }
    int unpaired = 0;
    for (const auto& [key, count] : edges) unpaired += std::abs(count);
    return unpaired / 2;
}

// The enclosed volume: positive when the normals face outwards.
inline double SignedVolume(const eng::Mesh& mesh) {
    double v = 0;
    const auto& p = mesh.positions;
    for (size_t i = 0; i + 2 < p.size(); i += 3) v += Dot(p[i], Cross(p[i + 1], p[i + 2]));
    return v / 6;
}

// Triangles lying in the plane of another triangle but facing the other way: the
// mark of a cap that folds over itself (a fan across a concave outline).
inline int FoldedTriangles(const eng::Mesh& mesh) {
    using Key = std::tuple<long, long, long, long>;
    auto key = [](eng::Vec3 n, float d) {
        return Key{std::lround(n.x * 1000), std::lround(n.y * 1000), std::lround(n.z * 1000),
                   std::lround(d * 1000)};
    };
    std::map<Key, int> planes;
    const auto& p = mesh.positions;
    for (size_t i = 0; i + 2 < p.size(); i += 3)
        planes[key(mesh.normals[i], Dot(mesh.normals[i], p[i]))]++;
    int folded = 0;
    for (size_t i = 0; i + 2 < p.size(); i += 3) {
        eng::Vec3 n = mesh.normals[i];
        auto it = planes.find(key(-n, -Dot(n, p[i])));
        if (it != planes.end()) ++folded;
    }
    return folded;
}

}  // namespace meshcheck
