/*
 * Builds one frame's draw list in a single Paint call, the only public entry to the code here.
 * Paint collects the renderers, sorts them by sorting order and then kind, and hands each run of
 * equal order and kind to the painter for that kind. Sprites, lines and particles go straight into
 * the list, while meshes are first built into per-model groups, which may happen on several
 * threads, and then appended one after another on the calling thread. The build step writes just
 * to its own group; the statistics and the draw list are touched on the calling thread, so the
 * output order does not depend on thread timing. Positions stay in world units until a vertex is
 * added, when View turns them into pixels.
 */
#include "engine/render/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Shapes that look the same however they are turned: drawn unturned, they stay
// axis-aligned rectangles, which the rasterizer fills fastest.
bool RoundShape(SpriteShape s) {
    return s == SpriteShape::Glow || s == SpriteShape::Disc || s == SpriteShape::Ring;
}

// An object's world placement as a matrix (rotation × scale) and an offset.
struct Affine {
    float m[3][3];
    Vec3 t;
    // True when the scale flips handedness, which reverses the winding of transformed triangles;
    // CullMesh turns the normal back.
    bool mirrored;

    static Affine Of(const Object& o) { return Of(o.Position(), o.Rotation(), o.LossyScale()); }
    static Affine Of(Vec3 p, Quat q, Vec3 s) {
        Affine a;
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        // The standard rotation matrix of a quaternion, which holds for unit quaternions.
        float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                         {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                         {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
        const float sc[3] = {s.x, s.y, s.z};
        // Scaling the columns, not the rows, applies the scale along the object's own axes before
        // the rotation.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * sc[j];
        a.t = p;
        // An odd number of negative axes mirrors: (-1, 1, 1) does, while (-1, -1, 1) is just a
        // half turn.
        a.mirrored = s.x * s.y * s.z < 0;
        return a;
    }
    Vec3 Apply(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + t.x,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + t.y,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + t.z};
    }
    // Rotates and scales without moving, for directions such as a particle's velocity.
    Vec3 ApplyVector(Vec3 v) const { return Apply(v) - t; }
};

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Smoothstep(float e0, float e1, float x) {
    // The edges must differ, or this divides by zero. Outside them the result stays at 0 or 1.
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

// The camera's mapping from world units to target pixels (y down).
struct WorldPainter::View {
    float cx, cy;  // camera centre, world
    float ppu;     // pixels per world unit
    float halfW, halfH;
    float width, height;

    float X(float wx) const { return (wx - cx) * ppu + halfW; }
    // World y grows upwards and target y downwards, hence the subtraction. With 72 pixels per unit
    // and a height of 720, a point one unit above the camera lands on row 360 - 72 = 288.
    float Y(float wy) const { return halfH - (wy - cy) * ppu; }
    // Whether a circle of `radius` pixels around the point touches the target.
    bool Visible(float px, float py, float radius) const {
        // Tests the circle's bounding box, so a circle just off a corner may still pass; that
        // costs a little drawing but never loses a visible shape.
        return px + radius >= 0 && py + radius >= 0 && px - radius <= width &&
               py - radius <= height;
    }
};

void WorldPainter::Paint(const Scene& scene, const Camera* camera, int width, int height,
                         DrawList& out) {
    // Reset before the early return, so a call that paints nothing reports zeros and leaves an
    // empty list with just its clear colour.
    stats_ = {};
    out.Clear();
    out.clearColor = camera ? camera->backgroundColor : Camera::kDeepSpace;
    if (!camera || width <= 0 || height <= 0) return;

    View v;
    Vec3 c = camera->GetObject().Position();
    v.cx = c.x;
    v.cy = c.y;
    v.width = float(width);
    v.height = float(height);
    v.halfW = v.width * 0.5f;
    v.halfH = v.height * 0.5f;
    // The orthographic size is half the visible height in world units: 720 pixels at size 5 give
    // 720 / 10 = 72 pixels per unit. The lower bound keeps a zero or negative size from dividing
    // by zero or flipping the picture.
    v.ppu = v.height / (2.0f * std::max(camera->orthographicSize, 1e-4f));

    // Every enabled renderer on an active object, in creation order.
    items_.clear();
    for (const auto& o : scene.Objects()) {
        if (o->Components().empty() || !o->ActiveInHierarchy()) continue;
        for (const auto& comp : o->Components()) {
            // An object may carry several renderers, and each becomes its own item; components of
            // other types give null here.
            auto* r = dynamic_cast<Renderer*>(comp.get());
            if (r && r->enabled) items_.push_back({r, int(r->RenderKind()), r->sortingOrder});
        }
    }
    // Within one sorting order the numeric value of the kind decides what draws first, so
    // reordering that enum changes the picture. The sort must be stable to keep creation order
    // among equal items.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.kind < b.kind;
    });

    // While only large additive glows have been drawn, they are the list's soft part.
    bool leadingSoft = true;
    // One way within a Paint call: once anything else has been drawn, later glows can no longer
    // join the soft part, because it is a prefix of the index list.
    auto endSoft = [&] { leadingSoft = false; };
    for (size_t i = 0; i < items_.size();) {
        // Finds the run [i, j) of items with equal order and kind. The sort has made such items
        // neighbours, and the static casts below rely on the whole run being one kind.
        size_t j = i;
        while (j < items_.size() && items_[j].order == items_[i].order &&
               items_[j].kind == items_[i].kind)
            ++j;
        switch (Renderer::Kind(items_[i].kind)) {
            case Renderer::Kind::Particles:
                // Alpha-blended systems first; additive light adds up in any order.
                for (int pass = 0; pass < 2; ++pass)
                    for (size_t k = i; k < j; ++k) {
                        auto& ps = static_cast<ParticleSystem&>(*items_[k].renderer);
                        if (ps.renderer.additive != (pass == 1)) continue;
                        const size_t before = out.indices.size();
                        const bool soft = PaintParticles(v, ps, out);
                        // A system that added no indices leaves the soft part open, whatever it
                        // returned.
                        if (out.indices.size() == before) continue;
                        if (leadingSoft && soft)
                            out.softIndices = int(out.indices.size());
                        else
                            endSoft();
                    }
                break;
            case Renderer::Kind::Sprite:
                // Called before any sprite is tested for visibility, so even a run of sprites that
                // are all off the target closes the soft part.
                endSoft();
                for (int pass = 0; pass < 2; ++pass)
                    for (size_t k = i; k < j; ++k) {
                        auto& s = static_cast<SpriteRenderer&>(*items_[k].renderer);
                        if (s.additive == (pass == 1)) PaintSprite(v, s, out);
                    }
                break;
            case Renderer::Kind::Line:
                endSoft();
                for (int pass = 0; pass < 2; ++pass)
                    for (size_t k = i; k < j; ++k) {
                        auto& l = static_cast<LineRenderer&>(*items_[k].renderer);
                        if (l.material.IsAdditive() == (pass == 1)) PaintLine(v, l, out);
                    }
                break;
            case Renderer::Kind::Mesh: {
                endSoft();
                // Group the meshes by root object, each group where its first mesh comes.
                meshes_.clear();
                std::unordered_map<const Object*, int> groupOf;
                std::vector<std::pair<int, const MeshRenderer*>> keyed;
                for (size_t k = i; k < j; ++k) {
                    auto* mr = static_cast<const MeshRenderer*>(items_[k].renderer);
                    // CullMesh dereferences the mesh without a test, so missing meshes have to be
                    // dropped here. Those skipped are not counted in the statistics either.
                    if (!mr->mesh || mr->mesh->positions.empty()) continue;
                    const Object* root = &mr->GetObject();
                    while (root->Parent()) root = root->Parent();
                    // A new root takes the next number, counted from 0 in order of first
                    // appearance; a known root keeps the number it has.
                    auto [it, fresh] = groupOf.try_emplace(root, int(groupOf.size()));
                    keyed.emplace_back(it->second, mr);
                }
                // Brings each group's meshes together while keeping creation order inside the
                // group. Roots seen as A, B, A get numbers 0, 1, 0 and end up as A, A, B.
                std::stable_sort(keyed.begin(), keyed.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (const auto& [g, mr] : keyed) meshes_.push_back(mr);
                groupRanges_.clear();
                for (size_t a = 0; a < keyed.size();) {
                    size_t b = a;
                    while (b < keyed.size() && keyed[b].first == keyed[a].first) ++b;
                    // Stores start and count, which index meshes_ as well as keyed, since both
                    // have the same order.
                    groupRanges_.emplace_back(a, b - a);
                    a = b;
                }
                // Only ever grows, so the vectors inside each group keep their memory between
                // frames. It must happen before the build, whose tasks hold references into
                // groups_. Groups past the current count hold old data and are not read.
                if (groups_.size() < groupRanges_.size()) groups_.resize(groupRanges_.size());
                // Each task writes to its own group and only reads meshes_ and groupRanges_, so
                // the tasks need no locks.
                auto build = [&](int g) {
                    const auto& [first, n] = groupRanges_[size_t(g)];
                    BuildGroup(meshes_.data() + first, n, groups_[size_t(g)]);
                };
                if (parallelFor && groupRanges_.size() > 1)
                    parallelFor(int(groupRanges_.size()), build);
                else
                    for (size_t g = 0; g < groupRanges_.size(); ++g) build(int(g));
                // Appending waits until every group is built and follows group order, because
                // later triangles draw over earlier ones.
                for (size_t g = 0; g < groupRanges_.size(); ++g) AppendGroup(v, groups_[g], out);
                break;
            }
        }
        i = j;
    }
    stats_.batches = int(out.batches.size());
}

void WorldPainter::BuildGroup(const MeshRenderer* const* meshes, size_t count, Group& g) const {
    g.faces.clear();
    g.shades.clear();
    g.order.clear();
    g.meshes = int(count);
    g.trianglesIn = 0;
    for (size_t i = 0; i < count; ++i) CullMesh(*meshes[i], g);
    // With nothing facing the camera there are no bounds to take. The order list stays empty, so
    // the group draws nothing but its meshes still count in the statistics.
    if (g.faces.empty()) return;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, maxZ = -1e30f;
    for (const Face& f : g.faces)
        for (const Vec3& p : f.w) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            maxZ = std::max(maxZ, p.z);
        }
    // Highlights are taken as seen from a viewer a few model sizes in front of the
    // model, so that large faces carry a graded sheen and a model looks the same
    // anywhere on the screen.
    const float radius = std::max(0.5f, 0.5f * std::hypot(maxX - minX, maxY - minY));
    const Vec3 eye{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, maxZ + 3.0f * radius};
    for (size_t f = 0; f < g.faces.size(); ++f) {
        Face& face = g.faces[f];
        ShadeFace(face, g.shades[size_t(face.shade)], eye);
        // The sum of the three z values orders triangles just as their average would, without the
        // division.
        g.order.push_back({face.w[0].z + face.w[1].z + face.w[2].z, int(f)});
    }
    // Back to front: the camera looks down −z, so lower z is farther.
    std::sort(g.order.begin(), g.order.end(),
              [](const Tri& a, const Tri& b) { return a.depth < b.depth; });
}

void WorldPainter::AppendGroup(const View& v, const Group& g, DrawList& out) {
    stats_.meshes += g.meshes;
    stats_.trianglesIn += g.trianglesIn;
    stats_.trianglesDrawn += int(g.order.size());
    out.vertices.reserve(out.vertices.size() + g.order.size() * 3);
    out.indices.reserve(out.indices.size() + g.order.size() * 3);
    for (const Tri& t : g.order) {
        const Face& face = g.faces[size_t(t.index)];
        // Set for each triangle because depth sorting can interleave meshes of different blends
        // within one group.
        out.SetState(DrawTexture::None, g.shades[size_t(face.shade)].blend);
        // Corners are not shared between triangles, since each face has its own normal and so its
        // own corner colours. World z is dropped here: the view is orthographic, and z has done
        // its work in the sort.
        int a = out.AddVertex(v.X(face.w[0].x), v.Y(face.w[0].y), face.color[0]);
        int b = out.AddVertex(v.X(face.w[1].x), v.Y(face.w[1].y), face.color[1]);
        int d = out.AddVertex(v.X(face.w[2].x), v.Y(face.w[2].y), face.color[2]);
        out.AddTriangle(a, b, d);
    }
}

namespace {

// log2 and 2^x to about three decimals, for the highlight's power (a colour needs no more).
inline float FastLog2(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    // The exponent field of the float, less its bias of 127, is the whole part of the logarithm.
    // For 0.25 it is -2.
    float e = float(int(bits >> 23 & 0xFF) - 127);
    // Keeps the fraction bits and sets the exponent to that of 1, leaving a mantissa whose
    // logarithm the polynomial below approximates.
    bits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float m;
    std::memcpy(&m, &bits, 4);  // 1 <= m < 2
    return e + ((-0.34484843f * m + 2.02466578f) * m - 1.67487759f);
}

inline float FastExp2(float p) {
    // Below this the exponent field built further down would drop under 1 and no longer describe a
    // normal float.
    if (p < -126.0f) return 0.0f;
    float w = float(int(p));  // floor, for p <= 0
    // The cast rounds towards zero, so a negative fraction needs one step down: -2.5 becomes -2,
    // then -3, leaving z = 0.5. The result is about 1.4141 × 2^-3 = 0.1768.
    if (w > p) w -= 1.0f;
    float z = p - w;
    float f = 1.0f + z * (0.6960656f + z * (0.2244943f + z * 0.0794402f));
    uint32_t bits = uint32_t(int(w) + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, 4);
    return f * scale;
}

// x^e for x in 0..1 and e > 0.
inline float FastPow01(float x, float e) {
    // Zero has no logarithm, and FastLog2 ignores the sign bit, so a negative x would be treated
    // as its positive twin. ShadeFace gets negative values when the face points away from the half
    // vector.
    return x <= 0 ? 0.0f : FastExp2(e * FastLog2(x));
}

}  // namespace

void WorldPainter::CullMesh(const MeshRenderer& mr, Group& g) const {
    const Mesh& mesh = *mr.mesh;
    const Affine xf = Affine::Of(mr.GetObject());
    // The index this mesh's constants will have once pushed at the end. It stays right because
    // nothing else is added to g.shades in between.
    const int shade = int(g.shades.size());
    g.trianglesIn += mesh.TriangleCount();
    // Every three positions make one triangle, with no index list; leftover positions are ignored,
    // so 10 are read as 9.
    const size_t n = mesh.positions.size() / 3 * 3;
    const Vec3* pos = mesh.positions.data();
    bool any = false;
    for (size_t i = 0; i < n; i += 3) {
        Vec3 a = xf.Apply(pos[i]), b = xf.Apply(pos[i + 1]), c = xf.Apply(pos[i + 2]);
        // Taken from the transformed corners, so the normal is right even under uneven scale.
        Vec3 nrm = Cross(b - a, c - a);
        if (xf.mirrored) nrm = -nrm;
        // Turned away from the camera, or edge-on (z below 1e-4 of the normal's length).
        if (nrm.z <= 0 || nrm.z * nrm.z <= 1e-8f * Dot(nrm, nrm)) continue;
        g.faces.push_back({{a, b, c}, nrm * (1.0f / nrm.Length()), shade, {}});
        any = true;
    }
    // No face refers to the shade index in this case, so no constants are stored and the next mesh
    // reuses the number.
    if (!any) return;

    const Material& mat = mr.GetMaterial();
    Shade s;
    s.lit = mat.IsLit();
    s.base = mat.color;
    s.emission = mat.emission;
    s.flat = Pack(mat.color);
    // Additive wins over transparency. An alpha of 0.999 or more counts as opaque.
    s.blend = mat.IsAdditive()       ? DrawBlend::Add
              : mat.color.a < 0.999f ? DrawBlend::Alpha
                                     : DrawBlend::Opaque;
    const float metallic = Clamp01(mat.metallic);
    const float smooth = Clamp01(mat.smoothness);
    // Flat faces catch a highlight only near the mirror direction, so the exponent stays
    // low enough for neighbouring faces to share a graded sheen.
    s.exponent = 3.0f + 45.0f * smooth * smooth;
    // Runs from 0.25 × 0.2 × 1.6 = 0.08 for a rough non-metal to 1.6 for a smooth metal.
    s.specStrength = (0.25f + 0.75f * metallic) * (0.2f + 0.8f * smooth) * 1.6f;
    s.specColor = Lerp(Color::White(), s.base, metallic);
    // Metals trade diffuse light for reflection: diffuse falls to 0.4 at full metallic, while envK
    // below is zero for non-metals and removes their reflection term.
    s.diffuseK = 1.0f - 0.6f * metallic;
    s.envK = metallic * (0.35f + 0.65f * smooth);
    g.shades.push_back(s);
}

void WorldPainter::ShadeFace(Face& face, const Shade& s, Vec3 eye) const {
    if (!s.lit) {
        face.color[0] = face.color[1] = face.color[2] = s.flat;
        return;
    }
    const Vec3 L = light.towardLight;
    const Vec3 n = face.n;
    // The face's own light: ambient from sky and ground, diffuse from the light.
    const float ndl = std::max(0.0f, Dot(n, L));
    // The weight follows the normal's y: 1 takes the sky colour, -1 the ground colour and 0 an
    // even mix.
    const Color amb = Lerp(light.ambientGround, light.ambientSky, 0.5f + 0.5f * n.y);
    const float kr = amb.r + s.diffuseK * ndl * light.color.r;
    const float kg = amb.g + s.diffuseK * ndl * light.color.g;
    const float kb = amb.b + s.diffuseK * ndl * light.color.b;
    for (int i = 0; i < 3; ++i) {
        // The normal is constant over the face but the view direction is not, which is what grades
        // the highlight across one triangle. The eye lies at least 1.5 units in front of every
        // corner, so the length is never zero.
        Vec3 view = eye - face.w[i];
        view = view * (1.0f / std::sqrt(Dot(view, view)));
        Vec3 h = L + view;
        float hn = Dot(n, h) / std::sqrt(Dot(h, h));
        // Faces turned away from the light get no highlight, even if the half vector happens to
        // lie near their normal.
        float specular = ndl > 0 ? s.specStrength * FastPow01(hn, s.exponent) : 0.0f;
        // A metal face mirrors its surroundings: the view direction reflected about the
        // face looks into dark space, with a bright sky band just above the horizon.
        float ry = 2.0f * Dot(n, view) * n.y - view.y;
        float sky = Smoothstep(-0.25f, 0.7f, ry);
        float t = (ry - 0.2f) * (1.0f / 0.16f);
        // The band peaks at ry = 0.2 and ends at 0.04 and 0.36. At the peak the sum below is about
        // 0.06 + 0.37 + 0.5 = 0.93 before envK; at -0.25 or lower just the 0.06 remains.
        float q = std::max(0.0f, 1.0f - t * t);
        float env = (0.06f + 0.8f * sky + 0.5f * q * q) * s.envK;
        face.color[i] =
            Pack({s.base.r * (kr + env) + s.specColor.r * specular + s.emission.r,
                  s.base.g * (kg + env) + s.specColor.g * specular + s.emission.g,
                  s.base.b * (kb + env) + s.specColor.b * specular + s.emission.b, s.base.a});
    }
}

void WorldPainter::PaintSprite(const View& v, SpriteRenderer& s, DrawList& out) {
    const Object& o = s.GetObject();
    Vec3 p = o.Position();
    Vec3 sc = o.LossyScale();
    // Half sizes in pixels. The absolute scale means a negative scale does not mirror the sprite.
    float hx = s.size.x * std::fabs(sc.x) * 0.5f * v.ppu;
    float hy = s.size.y * std::fabs(sc.y) * 0.5f * v.ppu;
    float px = v.X(p.x), py = v.Y(p.y);
    // A turned rectangle reaches at most √2, about 1.414, times its longer half side from the
    // centre, so a radius of 1.5 times covers any angle.
    if (hx <= 0 || hy <= 0 || !v.Visible(px, py, 1.5f * std::max(hx, hy))) return;
    ++stats_.sprites;

    float angle = RoundShape(s.shape) ? 0.0f : o.Rotation().AngleZ() * kDegToRad;
    // Screen axes of the sprite (y down on the target); an unturned sprite keeps exact
    // axes, so it stays an axis-aligned rectangle.
    float cs = std::cos(angle), sn = std::sin(angle);
    if (std::fabs(sn) < 1e-5f) {
        sn = 0;
        cs = cs > 0 ? 1.0f : -1.0f;
    }
    // Sine is negated because target y points down. At 90 degrees the sprite's x axis becomes (0,
    // -1), up the screen, and its y axis (-1, 0), to the left.
    float ax = cs, ay = -sn;   // the sprite's x axis
    float bx = -sn, by = -cs;  // the sprite's y axis (up in the world)
    PackedColor col = Pack(s.color);
    out.SetState(DrawTexture::Atlas, s.additive ? DrawBlend::Add : DrawBlend::Alpha);
    UvRect uv = SpriteAtlas::Get().Uv(s.shape, 2.0f * std::max(hx, hy));

    // Takes offsets along the sprite's own axes. It captures col by reference, so the change of
    // col for the white core below reaches the vertices added after it.
    auto vertex = [&](float lx, float ly, float u, float w) {
        return out.AddVertex(px + ax * lx + bx * ly, py + ay * lx + by * ly, col, u, w);
    };
    if (s.shape == SpriteShape::RoundedRect) {
        // Nine slices, so the corners keep their radius however the rect is stretched.
        float cr =
            std::min(std::max(0.0f, s.cornerRadius) * v.ppu * std::fabs(sc.x), std::min(hx, hy));
        // With hx = 100, hy = 30 and a radius of 20, the columns lie at -100, -80, 80, 100 and the
        // rows at 30, 10, -10, -30. The texture is cut at a quarter and three quarters, so just
        // the middle slices stretch.
        float xs[4] = {-hx, -hx + cr, hx - cr, hx};
        float ys[4] = {hy, hy - cr, -hy + cr, -hy};
        float cu = (uv.u1 - uv.u0) * SpriteAtlas::kCornerFraction;
        float cv = (uv.v1 - uv.v0) * SpriteAtlas::kCornerFraction;
        float us[4] = {uv.u0, uv.u0 + cu, uv.u1 - cu, uv.u1};
        float vs[4] = {uv.v0, uv.v0 + cv, uv.v1 - cv, uv.v1};
        int first = int(out.vertices.size());
        for (int r = 0; r < 4; ++r)
            for (int q = 0; q < 4; ++q) vertex(xs[q], ys[r], us[q], vs[r]);
        for (int r = 0; r < 3; ++r)
            for (int q = 0; q < 3; ++q) {
                // The 16 vertices were added row by row, four to a row, so k + 1 is the neighbour
                // to the right and k + 4 the one below.
                int k = first + r * 4 + q;
                out.AddQuad(k, k + 1, k + 5, k + 4);
            }
        return;
    }
    int a = vertex(-hx, hy, uv.u0, uv.v0);
    int b = vertex(hx, hy, uv.u1, uv.v0);
    int c = vertex(hx, -hy, uv.u1, uv.v1);
    int d = vertex(-hx, -hy, uv.u0, uv.v1);
    out.AddQuad(a, b, c, d);
    if (s.additive && s.whiteCore && s.shape == SpriteShape::Glow) {
        const float k = 0.42f;
        // Moves the tint 60% towards white, so pure red becomes (1, 0.6, 0.6). The core keeps the
        // additive state set above, and its atlas copy is chosen again for its smaller size.
        col = Pack(Lerp(s.color, Color::White(), 0.6f).WithAlpha(s.color.a * 0.9f));
        uv = SpriteAtlas::Get().Uv(s.shape, 2.0f * k * std::max(hx, hy));
        a = vertex(-hx * k, hy * k, uv.u0, uv.v0);
        b = vertex(hx * k, hy * k, uv.u1, uv.v0);
        c = vertex(hx * k, -hy * k, uv.u1, uv.v1);
        d = vertex(-hx * k, -hy * k, uv.u0, uv.v1);
        out.AddQuad(a, b, c, d);
    }
}

bool WorldPainter::PaintParticles(const View& v, ParticleSystem& ps, DrawList& out) {
    if (ps.Particles().empty()) return false;
    const Object& o = ps.GetObject();
    const bool local = ps.main.simulationSpace == ParticleSystem::Space::Local;
    const Affine xf = Affine::Of(o);
    const Vec3 sc = o.LossyScale();
    // Particle size takes the mean of the x and y scale: 2 and 4 give 3. World-space particles
    // ignore the object's scale.
    const float localScale = local ? (std::fabs(sc.x) + std::fabs(sc.y)) * 0.5f : 1.0f;
    const bool byColor = ps.colorOverLifetime.enabled;
    const bool bySize = ps.sizeOverLifetime.enabled;
    const bool stretched = ps.renderer.renderMode == ParticleSystem::RenderMode::Stretched;
    const auto& atlas = SpriteAtlas::Get();
    const bool round = RoundShape(ps.renderer.shape);
    out.SetState(DrawTexture::Atlas, ps.renderer.additive ? DrawBlend::Add : DrawBlend::Alpha);
    // Soft: additive, unturned glows, none smaller than kSoftRadius pixels.
    bool soft = ps.renderer.additive && ps.renderer.shape == SpriteShape::Glow && !stretched;

    for (const ParticleSystem::Particle& p : ps.Particles()) {
        // A particle without a lifetime is treated as being at the end of it, which also avoids
        // dividing by zero.
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        float size = p.size * localScale * (bySize ? ps.sizeOverLifetime.size.Evaluate(t) : 1.0f);
        Vec3 wp = local ? xf.Apply(p.position) : p.position;
        float px = v.X(wp.x), py = v.Y(wp.y);
        float h = size * 0.5f * v.ppu;
        // Drops specks under a tenth of a pixel across, as well as zero and negative sizes.
        // Skipped particles do not affect the soft result, which is updated at the end of the
        // loop.
        if (h <= 0.05f) continue;
        // Axes of the quad on the target: along x (a) and along y (b), half lengths.
        float ax, ay, bx, by;
        if (stretched) {
            Vec3 vel = local ? xf.ApplyVector(p.velocity) : p.velocity;
            float speed = std::sqrt(vel.x * vel.x + vel.y * vel.y);
            // Half length of the streak in pixels. A size of 0.2 at speed 10 with a length scale
            // of 0.05 is 0.2 + 0.5 = 0.7 units long, so 25.2 pixels here at 72 per unit.
            float len = (size + speed * ps.renderer.lengthScale) * 0.5f * v.ppu;
            // Without a usable speed there is no direction to normalise, so the streak lies along
            // x.
            float dx = speed > 1e-4f ? vel.x / speed : 1.0f;
            float dy = speed > 1e-4f ? -vel.y / speed : 0.0f;
            ax = dx * len;
            ay = dy * len;
            bx = -dy * h;
            by = dx * h;
            if (!v.Visible(px, py, len + h)) continue;
        } else {
            if (!v.Visible(px, py, 1.5f * h)) continue;
            if (p.rotation != 0 && !round) {
                float r = p.rotation * kDegToRad;
                float cs = std::cos(r), sn = std::sin(r);
                ax = cs * h;
                ay = -sn * h;
                bx = -sn * h;
                by = -cs * h;
            } else {
                ax = h;
                ay = 0;
                bx = 0;
                by = -h;
            }
        }
        Color c = byColor ? Mul(p.color, ps.colorOverLifetime.color.Evaluate(t)) : p.color;
        PackedColor pc = Pack(c);
        if (pc.a == 0) continue;
        // |ax| + |ay| is never less than the half length and at most √2 times it, so a turned quad
        // errs towards the larger atlas copy without a square root.
        UvRect uv = atlas.Uv(ps.renderer.shape, 2.0f * std::max(std::fabs(ax) + std::fabs(ay), h));
        int i0 = out.AddVertex(px - ax + bx, py - ay + by, pc, uv.u0, uv.v0);
        int i1 = out.AddVertex(px + ax + bx, py + ay + by, pc, uv.u1, uv.v0);
        int i2 = out.AddVertex(px + ax - bx, py + ay - by, pc, uv.u1, uv.v1);
        int i3 = out.AddVertex(px - ax - bx, py - ay - by, pc, uv.u0, uv.v1);
        out.AddQuad(i0, i1, i2, i3);
        ++stats_.particles;
        // One small particle is enough to make the whole system count as not soft.
        soft = soft && h >= kSoftRadius;
    }
    return soft;
}

void WorldPainter::PaintLine(const View& v, LineRenderer& l, DrawList& out) {
    const auto& pts = l.Positions();
    if (pts.size() < 2) return;
    ++stats_.lines;
    linePoints_.clear();
    const Affine xf = Affine::Of(l.GetObject());
    for (const Vec3& p : pts) {
        Vec3 w = l.useWorldSpace ? p : xf.Apply(p);
        // Stored in pixels with z at 0, so the lengths and normals below are measured on the
        // target.
        linePoints_.push_back({v.X(w.x), v.Y(w.y), 0});
    }
    // Distance along the line, for the width and colour blends.
    const size_t n = linePoints_.size();
    float total = 0;
    for (size_t i = 1; i < n; ++i) total += (linePoints_[i] - linePoints_[i - 1]).Length();
    UvRect uv = SpriteAtlas::Get().Uv(SpriteShape::LineProfile);
    // The profile varies across the line only, so u stays at the middle of the copy while v runs
    // from one soft edge to the other.
    float um = (uv.u0 + uv.u1) * 0.5f;
    out.SetState(DrawTexture::Atlas, l.material.IsAdditive() ? DrawBlend::Add : DrawBlend::Alpha);
    const Color tint = l.material.color;

    int first = int(out.vertices.size());
    float along = 0;
    // Used if the first points coincide and give no direction of their own.
    Vec3 lastNormal{0, 1, 0};
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += (linePoints_[i] - linePoints_[i - 1]).Length();
        Vec3 in = i > 0 ? (linePoints_[i] - linePoints_[i - 1]).Normalized() : Vec3{};
        Vec3 outDir = i + 1 < n ? (linePoints_[i + 1] - linePoints_[i]).Normalized() : Vec3{};
        Vec3 nIn{-in.y, in.x, 0}, nOut{-outDir.y, outDir.x, 0};
        // The average of the two segments' normals, which splits the corner evenly. At each end of
        // the line one direction is the zero vector, so the normal comes from the single segment
        // there.
        Vec3 normal = (nIn + nOut).Normalized();
        float miter = 1.0f;
        if (normal.Length() < 0.5f) {
            normal = lastNormal;  // a repeated point or a full turn back
        } else {
            float d = Dot(normal, in.Length() > 0 ? nIn : nOut);
            // Stretching by 1 / cos of half the turn keeps the segments at full width through a
            // corner: a right angle gives d = 0.707 and a factor of 1.414. Sharper turns are
            // capped at 3, or the tip would grow without limit.
            miter = d > 0.34f ? 1.0f / d : 3.0f;
        }
        lastNormal = normal;
        // When all points coincide the total is zero, and the start width and colour apply.
        float f = total > 0 ? along / total : 0.0f;
        float half = std::max(0.0f, Lerp(l.startWidth, l.endWidth, f)) * 0.5f * v.ppu * miter;
        // Keep hairlines visible: at least one pixel wide, fading with their true width.
        Color c = Mul(Lerp(l.startColor, l.endColor, f), tint);
        if (half < 0.75f) {
            // A half width of 0.3 pixels is drawn at 0.75 with 0.3 / 0.75 = 40% of its alpha.
            c.a *= half / 0.75f;
            half = 0.75f;
        }
        PackedColor pc = Pack(c);
        const Vec3& p = linePoints_[i];
        out.AddVertex(p.x + normal.x * half, p.y + normal.y * half, pc, um, uv.v0);
        out.AddVertex(p.x - normal.x * half, p.y - normal.y * half, pc, um, uv.v1);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        // Point i owns vertices first + 2i and the one after it, so neighbouring segments share a
        // pair and joints have no gap. The order k, k + 1, k + 3, k + 2 walks round the quad's
        // outline.
        int k = first + int(i) * 2;
        out.AddQuad(k, k + 1, k + 3, k + 2);
    }
}

}  // namespace eng
