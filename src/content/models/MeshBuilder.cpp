/*
 * Builds closed, flat-faced triangle meshes from simple shapes, and holds the outline tools and
 * repeatable noise they need. Most shapes are reduced to a stack of corner rings that Rings joins
 * and caps; the torus and the icosphere emit their triangles directly. Every triangle goes through
 * Emit, which applies the current placement and appends it to the one mesh under construction, and
 * each shape ends with Orient, which turns its own triangles outwards. Placement is shared state:
 * it has to be set before the shape it is meant for and stays for the following ones. Build hands
 * the finished mesh over and starts an empty one.
 */
#include "content/models/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

using eng::Vec2;
using eng::Vec3;

namespace {

// A small hash-based generator: the same numbers on every platform and standard
// library (std's distributions are not specified bit for bit).
uint32_t Hash(uint32_t x) {
    // Unsigned arithmetic wraps by definition, so the result is the same everywhere. Zero maps to
    // zero, which is why LocalRandom adds a constant before each call.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

class LocalRandom {
public:
    explicit LocalRandom(uint32_t seed) : state_(Hash(seed + 0x9e3779b9U)) {}
    // Uniform in [0, 1).
    float Next() {
        state_ = Hash(state_ + 0x9e3779b9U);
        // Keeps the top 24 bits, which a float holds exactly, so the largest result is (2^24 - 1)
        // / 2^24 and never rounds up to 1.
        return float(state_ >> 8) / float(1 << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t state_;
};

// Smooth value noise in −1..1.
float LatticeValue(int x, int y, int z, uint32_t seed) {
    // The nested hashes make the axes count differently, so swapping coordinates gives another
    // value. Negative coordinates wrap to large unsigned ones, which is well defined.
    uint32_t h = Hash(uint32_t(x) * 73856093U ^
                      Hash(uint32_t(y) * 19349663U ^ Hash(uint32_t(z) * 83492791U ^ seed)));
    // The 24 bits divided by 2^23 cover 0 up to just under 2, hence -1 up to just under 1.
    return float(h >> 8) / float(1 << 23) - 1.0f;
}

// An S-curve with zero slope at 0 and 1 (0.25 becomes 0.156, 0.5 stays), so the noise shows no
// creases where lattice cells meet.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

float ValueNoise(Vec3 p, uint32_t seed) {
    // floor rather than a plain cast, because a cast rounds towards zero: -0.3 has to fall in cell
    // -1 with fraction 0.7, not in cell 0 with fraction -0.3.
    int x0 = int(std::floor(p.x)), y0 = int(std::floor(p.y)), z0 = int(std::floor(p.z));
    float fx = Smooth(p.x - float(x0)), fy = Smooth(p.y - float(y0)), fz = Smooth(p.z - float(z0));
    float c[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) c[i][j][k] = LatticeValue(x0 + i, y0 + j, z0 + k, seed);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // Blends the eight cell corners along x, then y, then z; the digits in the names are the y and
    // z corner.
    float x00 = lerp(c[0][0][0], c[1][0][0], fx), x10 = lerp(c[0][1][0], c[1][1][0], fx);
    float x01 = lerp(c[0][0][1], c[1][0][1], fx), x11 = lerp(c[0][1][1], c[1][1][1], fx);
    return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}

// Two octaves: broad lumps and smaller knobs.
float RockNoise(Vec3 dir, uint32_t seed) {
    // The weights add up to 1, so the sum stays in -1..1. The altered seed keeps the second octave
    // from reading the same lattice as the first.
    return 0.7f * ValueNoise(dir * 1.6f, seed) + 0.3f * ValueNoise(dir * 3.7f, seed ^ 0x5bd1e995U);
}

float Cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so Triangulate also
// refuses an ear that another corner merely touches.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Cross2(b - a, p - a), d2 = Cross2(c - b, p - b), d3 = Cross2(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// The corners of a box face ring with chamfered corners (an octagon).
std::vector<Vec3> ChamferedRect(float hx, float hy, float cx, float cy, float z) {
    // Counter-clockwise from the +x side, with the same eight corners in the same order on each
    // call, so that Rings can join two of them index by index.
    return {{hx, -hy + cy, z}, {hx, hy - cy, z},   {hx - cx, hy, z},   {-hx + cx, hy, z},
            {-hx, hy - cy, z}, {-hx, -hy + cy, z}, {-hx + cx, -hy, z}, {hx - cx, -hy, z}};
}

std::vector<Vec3> Lift(const std::vector<Vec2>& outline, float z) {
    std::vector<Vec3> ring;
    ring.reserve(outline.size());
    for (Vec2 p : outline) ring.push_back({p.x, p.y, z});
    return ring;
}

std::vector<Vec2> CounterClockwise(std::vector<Vec2> outline) {
    // Outlines from Symmetric that list the right side from top to bottom arrive clockwise and are
    // reversed here. One with zero area is left as it is.
    if (MeshBuilder::SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    return outline;
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) {
    mesh_.name = std::move(name);
}

// Replaces the whole placement; nothing is combined with the previous one.
MeshBuilder& MeshBuilder::Place(Vec3 offset, Vec3 eulerDegrees, Vec3 scale) {
    offset_ = offset;
    rotation_ = eng::Quat::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    scale_ = scale;
    return *this;
}

Vec3 MeshBuilder::Apply(Vec3 p) const {
    // Scale comes first, along the shape's own axes, then the turn, then the offset. Another order
    // would shear turned shapes or scale their position.
    return rotation_ * p.Scaled(scale_) + offset_;
}

void MeshBuilder::Emit(Vec3 a, Vec3 b, Vec3 c) {
    a = Apply(a);
    b = Apply(b);
    c = Apply(c);
    // Tips and collapsed rings leave slivers of no area; they would carry no normal.
    if (Cross(b - a, c - a).Length() < 1e-7f) return;
    mesh_.AddTriangle(a, b, c);
}

// Sums the signed volumes of the tetrahedra between the triangles and the shape's centre; a
// negative total means the shape is inside out. It flips all triangles or none, so the caller must
// wind them consistently and pass the vertex count from before its first Emit.
void MeshBuilder::Orient(size_t firstVertex) {
    auto& ps = mesh_.positions;
    // Nothing was emitted; going on would divide by zero.
    if (ps.size() <= firstVertex) return;
    Vec3 centre;
    for (size_t i = firstVertex; i < ps.size(); ++i) centre += ps[i];
    centre = centre / float(ps.size() - firstVertex);
    double volume = 0;
    for (size_t i = firstVertex; i + 2 < ps.size(); i += 3)
        volume += Dot(ps[i] - centre, Cross(ps[i + 1] - centre, ps[i + 2] - centre));
    if (volume >= 0) return;
    for (size_t i = firstVertex; i + 2 < ps.size(); i += 3) {
        // Swapping two corners reverses the winding. The normals are negated but not swapped,
        // which relies on a triangle's three normals being equal.
        std::swap(ps[i + 1], ps[i + 2]);
        for (int k = 0; k < 3; ++k) mesh_.normals[i + k] = -mesh_.normals[i + k];
    }
}

// Joins neighbouring rings corner by corner and closes both ends. The rings need equal corner
// counts in matching order, since n is taken from the first one; fewer than two rings add nothing.
MeshBuilder& MeshBuilder::Rings(const std::vector<std::vector<Vec3>>& rings) {
    size_t first = mesh_.positions.size();
    if (rings.size() < 2) return *this;
    const size_t n = rings.front().size();
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& a = rings[r];
        const auto& b = rings[r + 1];
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            Emit(a[i], a[j], b[j]);
            Emit(a[i], b[j], b[i]);
        }
    }
    // Caps: the last faces along its ring's own turning direction, the first against it.
    for (int end = 0; end < 2; ++end) {
        const auto& ring = end == 0 ? rings.front() : rings.back();
        // Adds up the ring's area vector edge by edge. This also works for concave rings, and its
        // length is twice the area.
        Vec3 normal, centre;
        for (size_t i = 0; i < n; ++i) {
            Vec3 p = ring[i], q = ring[(i + 1) % n];
            normal += Vec3{(p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x),
                           (p.x - q.x) * (p.y + q.y)};
            centre += p;
        }
        // A ring collapsed to a point, such as a cone's tip, needs no cap.
        if (normal.Length() < 1e-6f) continue;
        normal = normal.Normalized();
        // Any axis not nearly parallel to the normal will do as a helper; a parallel one would
        // give a zero vector. As u, v and the normal are right-handed, the flattened ring is
        // counter-clockwise, as Triangulate expects.
        Vec3 u = Cross(std::fabs(normal.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}, normal);
        u = u.Normalized();
        Vec3 v = Cross(normal, u);
        std::vector<Vec2> flat;
        for (Vec3 p : ring) flat.push_back({Dot(p, u), Dot(p, v)});
        std::vector<int> tris = Triangulate(flat);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            Vec3 a = ring[tris[t]], b = ring[tris[t + 1]], c = ring[tris[t + 2]];
            if (end == 0)
                Emit(a, c, b);
            else
                Emit(a, b, c);
        }
    }
    Orient(first);
    return *this;
}

MeshBuilder& MeshBuilder::Slab(const std::vector<Vec2>& outline, float depth, float bevel) {
    std::vector<Vec2> o = CounterClockwise(outline);
    float h = depth * 0.5f;
    // The cap leaves a straight side wall: at depth 0.75, h is 0.375 and the bevel at most 0.3375.
    // A negative bevel becomes 0 and gives a plain prism. Depth must not be negative, or clamp's
    // bounds would be reversed.
    bevel = std::clamp(bevel, 0.0f, h * 0.9f);
    if (bevel <= 0) return Rings({Lift(o, -h), Lift(o, h)});
    std::vector<Vec2> in = Inset(o, bevel);
    return Rings({Lift(in, -h), Lift(o, -h + bevel), Lift(o, h - bevel), Lift(in, h)});
}

// The full outline forms the lower face and the inset one the upper, so the sides slope in a
// single step. Unlike Slab's bevel, the inset is not capped and has to suit the outline.
MeshBuilder& MeshBuilder::Plate(const std::vector<Vec2>& outline, float depth, float inset) {
    std::vector<Vec2> o = CounterClockwise(outline);
    float h = depth * 0.5f;
    return Rings({Lift(o, -h), Lift(Inset(o, inset), h)});
}

MeshBuilder& MeshBuilder::Box(Vec3 half, float bevel) {
    float b = std::min(bevel, 0.4f * std::min({half.x, half.y, half.z}));
    return Box(half, Vec3{b, b, b});
}

MeshBuilder& MeshBuilder::Box(Vec3 half, Vec3 bevel) {
    float hx = half.x, hy = half.y, hz = half.z;
    // At most 0.4 of each half size, because the end rings lose the bevel twice, once as shrinkage
    // and once as chamfer: 2 * (h - 0.8h) = 0.4h of edge remains. The small minimum keeps the
    // chamfer corners apart when no bevel is asked for.
    float bx = std::clamp(bevel.x, 0.001f, 0.4f * hx), by = std::clamp(bevel.y, 0.001f, 0.4f * hy);
    float bz = std::clamp(bevel.z, 0.001f, 0.4f * hz);
    return Rings({ChamferedRect(hx - bx, hy - by, bx, by, -hz),
                  ChamferedRect(hx, hy, bx, by, -hz + bz), ChamferedRect(hx, hy, bx, by, hz - bz),
                  ChamferedRect(hx - bx, hy - by, bx, by, hz)});
}

// Sections are read in order along y, in either direction, as Orient corrects the winding. A
// section with zero half sizes makes a tip.
MeshBuilder& MeshBuilder::Loft(const std::vector<Section>& sections, int sides) {
    sides = std::max(sides, 3);
    std::vector<std::vector<Vec3>> rings;
    for (const Section& s : sections) {
        std::vector<Vec3> ring;
        for (int k = 0; k < sides; ++k) {
            // A corner on top: the spine of a hull catches the light on two faces.
            float t = 2 * eng::kPi * float(k) / float(sides);
            ring.push_back(
                {std::sin(t) * s.halfWidth, s.y, s.zOffset + std::cos(t) * s.halfHeight});
        }
        rings.push_back(std::move(ring));
    }
    return Rings(rings);
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float length, int sides) {
    return Loft({{0, radius, radius}, {length, radius, radius}}, sides);
}

MeshBuilder& MeshBuilder::Cone(float radius, float length, int sides) {
    // At the tip one of each side's two triangles has no area and Emit drops it, so a five-sided
    // cone keeps five side triangles and its base.
    return Loft({{0, radius, radius}, {length, 0, 0}}, sides);
}

MeshBuilder& MeshBuilder::Strut(Vec3 from, Vec3 to, float radius, int sides) {
    Vec3 axis = (to - from).Normalized();
    // A normalised axis has length 1, so a shorter one means that both ends coincide; no strut is
    // added.
    if (axis.Length() < 0.5f) return *this;
    // Switches the helper axis for struts nearly along z, where the cross product would vanish.
    Vec3 u = Cross(axis, std::fabs(axis.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0}).Normalized();
    Vec3 v = Cross(axis, u);
    std::vector<Vec3> a, b;
    for (int k = 0; k < std::max(sides, 3); ++k) {
        // Half a step of turn, so a four-sided beam lies flat with a face towards the camera.
        float t = 2 * eng::kPi * (float(k) + 0.5f) / float(std::max(sides, 3));
        Vec3 d = (u * std::cos(t) + v * std::sin(t)) * radius;
        a.push_back(from + d);
        b.push_back(to + d);
    }
    return Rings({a, b});
}

MeshBuilder& MeshBuilder::Torus(float majorRadius, float tubeRadius, int segments, int sides) {
    size_t first = mesh_.positions.size();
    auto at = [&](int i, int j) {
        // The modulo makes the last segment reuse the exact coordinates of the first, so the seam
        // closes without rounding gaps.
        float a = 2 * eng::kPi * float(i % segments) / float(segments);
        float b = 2 * eng::kPi * float(j % sides) / float(sides);
        float r = majorRadius + tubeRadius * std::cos(b);
        return Vec3{std::cos(a) * r, std::sin(a) * r, tubeRadius * std::sin(b)};
    };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            Emit(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            Emit(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    Orient(first);
    return *this;
}

MeshBuilder& MeshBuilder::Icosphere(float radius, int subdivisions, float noise, uint32_t seed,
                                    int cuts) {
    size_t first = mesh_.positions.size();
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> vs = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                            {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                            {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& v : vs) v = v.Normalized();
    std::vector<std::array<int, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // Each pass splits a face into four: 20, 80, 320 and at most 1280 faces.
    for (int s = 0; s < std::clamp(subdivisions, 0, 3); ++s) {
        std::map<std::pair<int, int>, int> middle;
        auto mid = [&](int a, int b) {
            // The sorted pair makes an edge's two faces find the same midpoint. Separate copies
            // would still coincide, but be stored and displaced twice.
            auto key = std::minmax(a, b);
            auto it = middle.find(key);
            if (it != middle.end()) return it->second;
            vs.push_back(((vs[a] + vs[b]) * 0.5f).Normalized());
            return middle[key] = int(vs.size()) - 1;
        };
        std::vector<std::array<int, 3>> next;
        for (auto [a, b, c] : faces) {
            int ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            next.insert(next.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
        }
        faces = std::move(next);
    }
    // Displace shared corners (so the faces stay watertight), then cut the big facets.
    LocalRandom random(seed);
    std::vector<std::pair<Vec3, float>> planes;
    for (int c = 0; c < cuts; ++c) {
        // The braces matter: their initialisers run from left to right, so x, y and z get the same
        // draws with every compiler.
        Vec3 n{random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)};
        if (n.Length() < 0.2f) n = {0, 0, 1};
        planes.push_back({n.Normalized(), random.Range(0.72f, 0.86f)});
    }
    for (Vec3& v : vs) {
        Vec3 p = v * (1 + noise * RockNoise(v, seed));
        for (auto [n, d] : planes) {
            // Moves a corner beyond the plane straight back onto it: with d = 0.8, a corner at
            // 0.95 moves by 0.15. Corners cut by the same plane form one flat facet. Distances are
            // fractions of the radius, which is applied afterwards.
            float over = Dot(p, n) - d;
            if (over > 0) p -= n * over;
        }
        v = p * radius;
    }
    for (auto [a, b, c] : faces) Emit(vs[a], vs[b], vs[c]);
    Orient(first);
    return *this;
}

// Resets the mesh explicitly because a moved-from object has no promised contents. The builder can
// be used again, but the placement stays in force and the name is not carried over.
eng::MeshPtr MeshBuilder::Build() {
    auto mesh = std::make_shared<eng::Mesh>(std::move(mesh_));
    mesh_ = eng::Mesh{};
    return mesh;
}

std::vector<Vec2> MeshBuilder::RegularPolygon(int corners, float radius, float startDegrees) {
    std::vector<Vec2> out;
    for (int i = 0; i < corners; ++i) {
        float a = (startDegrees + 360.0f * float(i) / float(corners)) * eng::kDegToRad;
        out.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    return out;
}

std::vector<Vec2> MeshBuilder::Symmetric(const std::vector<Vec2>& rightHalf) {
    std::vector<Vec2> out = rightHalf;
    // Walk back up the left side, skipping the points on the centre line.
    for (size_t i = rightHalf.size(); i-- > 0;) {
        Vec2 p = rightHalf[i];
        if (std::fabs(p.x) < 1e-6f) continue;
        out.push_back({-p.x, p.y});
    }
    return out;
}

std::vector<Vec2> MeshBuilder::Inset(const std::vector<Vec2>& outline, float distance) {
    std::vector<Vec2> o = CounterClockwise(outline);
    const size_t n = o.size();
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = o[(i + n - 1) % n], cur = o[i], next = o[(i + 1) % n];
        Vec2 e1 = (cur - prev).Normalized(), e2 = (next - cur).Normalized();
        // Inward normals of a counter-clockwise outline point to the left of each edge.
        Vec2 n1{-e1.y, e1.x}, n2{-e2.y, e2.x};
        // Moving along the bisector by distance / cosHalf shifts both edges by the distance: at a
        // square corner 0.45 becomes 0.64 along the diagonal.
        Vec2 bisector = (n1 + n2).Normalized();
        float cosHalf = bisector.x * n1.x + bisector.y * n1.y;
        // The limit stops sharp tips from shooting inwards: at the crab claw's long tip cosHalf is
        // about 0.24, so an inset of 0.22 moves it 0.63 instead of 0.9.
        float miter = distance / std::max(cosHalf, 0.35f);
        out[i] = cur + bisector * miter;
    }
    // A short edge between two sharp corners turns round when its ends move in (a blunt
    // horn tip); collapse it to one point, so the inset outline stays simple.
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        Vec2 was = o[j] - o[i], now = out[j] - out[i];
        if (was.x * now.x + was.y * now.y < 0) out[i] = out[j] = (out[i] + out[j]) * 0.5f;
    }
    // Keep the caller's winding so rings built from both line up corner to corner.
    if (SignedArea(outline) < 0) std::reverse(out.begin(), out.end());
    return out;
}

// Positive for counter-clockwise outlines, negative for clockwise ones, 0 for an empty one.
float MeshBuilder::SignedArea(const std::vector<Vec2>& outline) {
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i)
        area += Cross2(outline[i], outline[(i + 1) % outline.size()]);
    return area * 0.5f;
}

// Returns index triples into the outline, which has to be counter-clockwise; a clockwise one would
// show only reflex corners. A simple outline of n corners gives n - 2 triangles, fewer if
// collinear corners are dropped.
std::vector<int> MeshBuilder::Triangulate(const std::vector<Vec2>& outline) {
    std::vector<int> idx(outline.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = int(i);
    std::vector<int> out;
    // Ear clipping: small outlines only, so the quadratic search is fine.
    while (idx.size() > 3) {
        const size_t n = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            int a = idx[(i + n - 1) % n], b = idx[i], c = idx[(i + 1) % n];
            Vec2 pa = outline[a], pb = outline[b], pc = outline[c];
            float turn = Cross2(pb - pa, pc - pb);
            if (turn < 0) continue;  // a reflex corner is no ear
            if (turn < 1e-9f) {      // collinear: drop the middle corner
                idx.erase(idx.begin() + long(i));
                clipped = true;
                break;
            }
            bool empty = true;
            for (int k : idx) {
                if (k == a || k == b || k == c) continue;
                // Only corners still in the list can lie in the ear; those already clipped are
                // outside the remaining outline.
                if (InTriangle(outline[k], pa, pb, pc)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + long(i));
            clipped = true;
        }
        if (!clipped) {
            // Numerically stuck (an outline touching itself): close it with a fan.
            for (size_t i = 1; i + 1 < idx.size(); ++i)
                out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
            return out;
        }
    }
    // Three corners remain as the last triangle; an outline with fewer gives an empty result.
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}
