/*
 * Turns an outline into convex pieces that physics shapes can be made from. SetPoints does all the
 * work: it thins out repeated points, then picks the hull, a fan or ear-cut triangles, and
 * AppendShapes only copies the stored result. The helpers share one sign convention, Turn being
 * positive to the left, and the splitting ones rely on a counter-clockwise outline that does not
 * cross itself, so the checks in SetPoints must run in their present order.
 */
#include "engine/physics/PolygonCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Twice the signed area of the triangle o, a, b: positive when counter-clockwise.
float Turn(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum: positive for counter-clockwise, 0 for an empty list. The unit square (0,0), (1,0),
// (1,1), (0,1) adds up 0 + 1 + 1 + 0 = 2, halved to 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return a * 0.5f;
}

// Whether segments ab and cd cross or touch (shared end points excluded by the caller).
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Turn(c, d, a), d2 = Turn(c, d, b), d3 = Turn(a, b, c), d4 = Turn(a, b, d);
    // A proper crossing: each segment has its end points strictly on opposite sides of the other.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // A zero turn only puts r on the endless line through p and q; the box test keeps it between
    // them.
    auto onSegment = [](Vec2 p, Vec2 q, Vec2 r, float turn) {
        return turn == 0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
               std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
    };
    return onSegment(c, d, a, d1) || onSegment(c, d, b, d2) || onSegment(a, b, c, d3) ||
           onSegment(a, b, d, d4);
}

bool CrossesItself(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    // Edge i + 1 shares a point with edge i and would count as touching, so j starts at i + 2. A
    // triangle therefore has no pair to test.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

// The convex hull, counter-clockwise (monotone chain).
std::vector<Vec2> Hull(std::vector<Vec2> p) {
    std::sort(p.begin(), p.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain walks back from the second-last point, as the last one already ends the
    // lower chain. Starting t at k + 1 stops it from popping lower-chain points. p must not be
    // empty here, or size() - 1 wraps round.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper chain ends on the point the lower one began with, so that repeat is cut off.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// Looks at corner turns alone. A five-pointed star drawn in one stroke turns left at every corner
// too, so self-crossing outlines must be ruled out beforehand.
bool IsConvex(const std::vector<Vec2>& p, float eps) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (Turn(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -eps) return false;
    return true;
}

// A convex counter-clockwise outline as pieces of at most kMaxPoints points: a fan
// around the first point.
void AddConvex(const std::vector<Vec2>& p, std::vector<ColliderShape>& out) {
    const size_t n = p.size();
    for (size_t i = 1; i + 1 < n;) {
        // One place goes to p[0], leaving kMaxPoints - 1 for the run i..end. With a limit of 8,
        // ten points give 0,1..7 and then 0,7,8,9.
        size_t end = std::min(i + ColliderShape::kMaxPoints - 2, n - 1);
        ColliderShape& s = out.emplace_back();
        s.kind = ColliderShape::Kind::Polygon;
        s.points[0] = p[0];
        s.count = 1;
        for (size_t j = i; j <= end; ++j) s.points[size_t(s.count++)] = p[j];
        // The next piece starts at the point this one ended on, so the two share a diagonal and
        // leave no gap.
        i = end;
    }
}

// Needs a counter-clockwise triangle. Points on its border count as inside, so a corner that
// merely touches a candidate ear blocks it.
bool InTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    return Turn(a, b, q) >= 0 && Turn(b, c, q) >= 0 && Turn(c, a, q) >= 0;
}

// Triangles of a simple counter-clockwise outline, by cutting off ears.
bool EarClip(const std::vector<Vec2>& p, float eps, std::vector<ColliderShape>& out) {
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3) {
        const size_t n = idx.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            size_t ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            float turn = Turn(a, b, c);
            if (std::fabs(turn) <= eps) {  // a point on a straight run: drop it
                idx.erase(idx.begin() + long(i));
                cut = true;
                // n and i no longer fit the shortened list, so the scan restarts from the first
                // corner.
                break;
            }
            if (turn < 0) continue;  // reflex corner
            bool empty = true;
            for (size_t k : idx) {
                if (k == ia || k == ib || k == ic) continue;
                if (InTriangle(p[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            ColliderShape& s = out.emplace_back();
            s.kind = ColliderShape::Kind::Polygon;
            s.points[0] = a;
            s.points[1] = b;
            s.points[2] = c;
            s.count = 3;
            idx.erase(idx.begin() + long(i));
            cut = true;
        }
        if (!cut || ++guard > 4 * p.size()) return false;
    }
    // The last three corners may lie on one line, and then add no piece.
    if (Turn(p[idx[0]], p[idx[1]], p[idx[2]]) > eps) {
        ColliderShape& s = out.emplace_back();
        s.kind = ColliderShape::Kind::Polygon;
        s.points[0] = p[idx[0]];
        s.points[1] = p[idx[1]];
        s.points[2] = p[idx[2]];
        s.count = 3;
    }
    return true;
}

}  // namespace

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    pieces_.clear();

    // Cleaning is done on a copy, so Points() still returns the outline as given.
    std::vector<Vec2> p;
    for (Vec2 v : points_)
        if (p.empty() || (v - p.back()).Length() > 1e-6f) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).Length() <= 1e-6f) p.pop_back();
    float extent = 0;
    for (Vec2 v : p) extent = std::max({extent, std::fabs(v.x), std::fabs(v.y)});
    // Turns and areas grow with the square of the size, and so does the tolerance: a largest
    // coordinate of 10 gives 1e-4.
    const float eps = 1e-6f * extent * extent;
    const float area = p.size() >= 3 ? SignedArea(p) : 0.0f;

    const std::string count = std::to_string(p.size());
    // Tested before the area, because the loops of a crossing outline can cancel out: the bow tie
    // (0,0), (1,1), (1,0), (0,1) has signed area 0 yet a usable hull.
    if (p.size() >= 3 && CrossesItself(p)) {
        std::vector<Vec2> hull = Hull(p);
        if (hull.size() >= 3 && std::fabs(SignedArea(hull)) > eps) {
            Log::Warn("PolygonCollider: the outline of " + count +
                      " points crosses itself; its convex hull is used instead");
            AddConvex(hull, pieces_);
        } else {
            Log::Warn("PolygonCollider: an outline of " + count +
                      " points on one line makes no shape; the collider touches nothing");
        }
    } else if (p.size() < 3 || std::fabs(area) <= eps) {
        Log::Warn("PolygonCollider: an outline of " + count +
                  " distinct points with no area makes no shape; the collider touches nothing");
    } else {
        // IsConvex, AddConvex and EarClip all expect counter-clockwise order.
        if (area < 0) std::reverse(p.begin(), p.end());
        if (IsConvex(p, eps)) {
            AddConvex(p, pieces_);
        } else if (!EarClip(p, eps, pieces_)) {
            // Discards the triangles cut before EarClip gave up, which would otherwise overlap the
            // hull.
            pieces_.clear();
            Log::Warn("PolygonCollider: the outline of " + count +
                      " points cannot be split; its convex hull is used instead");
            AddConvex(Hull(p), pieces_);
        }
    }
    // Reached on every path, since an outline that makes no pieces has still replaced the former
    // ones.
    ShapeChanged();
}

void PolygonCollider::AppendShapes(std::vector<ColliderShape>& out) const {
    out.insert(out.end(), pieces_.begin(), pieces_.end());
}

}  // namespace eng
