#pragma once
// Builds low-poly meshes out of a few closed primitives.
//
// Every primitive is a closed surface whose triangles are wound counter-clockwise
// seen from outside, so its flat normals face outwards (each primitive is checked
// by its signed volume and turned the right way if needed). Primitives are placed
// by the current placement (scale, then rotation, then offset); a negative scale
// mirrors the primitive and keeps the winding correct. Units are world units in
// the model's own space: x right, y forward (a ship's nose), z towards the viewer.
//
// A builder is used once: add primitives, then Build() hands out the finished,
// immutable mesh. Everything is deterministic; the noisy sphere takes its seed.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

class MeshBuilder {
public:
    // One cross-section of a loft along +y: an ellipse of `sides` corners at height y
    // with half-width `halfWidth` (x) and half-height `halfHeight` (z), centred on
    // (0, y, zOffset). A section with both halves 0 is a point (a tip).
    struct Section {
        float y = 0;
        float halfWidth = 0;
        float halfHeight = 0;
        float zOffset = 0;
    };

    explicit MeshBuilder(std::string name);

    // Placement of the following primitives: scale, then Euler rotation in degrees
    // (about z, then x, then y), then offset.
    MeshBuilder& Place(eng::Vec3 offset, eng::Vec3 eulerDegrees = {}, eng::Vec3 scale = {1, 1, 1});
    MeshBuilder& ResetPlacement() { return Place({}); }

    // Rings of equal corner count stacked along an axis, all turning the same way,
    // joined corner to corner by quads and closed with flat caps (ear-clipped, so a cap
    // may be concave but must not cross itself). Corners may coincide (a tip).
    MeshBuilder& Rings(const std::vector<std::vector<eng::Vec3>>& rings);

    // A polygon outline in the xy plane (any winding, may be concave, no self-crossing)
    // extruded along z from −depth/2 to +depth/2, with front and back edges chamfered by
    // `bevel` (0 for sharp edges). Keep `bevel` below half the thinnest feature.
    MeshBuilder& Slab(const std::vector<eng::Vec2>& outline, float depth, float bevel);
    // The outline at z = −depth/2 tapering to the outline inset by `inset` at +depth/2:
    // a raised plate with sloped sides.
    MeshBuilder& Plate(const std::vector<eng::Vec2>& outline, float depth, float inset);
    // Straight prism: a slab without bevel.
    MeshBuilder& Prism(const std::vector<eng::Vec2>& outline, float depth) {
        return Slab(outline, depth, 0);
    }
    // A box of the given half sizes centred on the origin, every edge chamfered by
    // `bevel` (clamped to 40 % of the smallest half size).
    MeshBuilder& Box(eng::Vec3 half, float bevel);
    // The same with a chamfer per axis (each clamped to 40 % of its half size): a block
    // that the game stretches keeps thin chamfers along the stretched axis.
    MeshBuilder& Box(eng::Vec3 half, eng::Vec3 bevel);

    // A loft through the sections (at least two, increasing y).
    MeshBuilder& Loft(const std::vector<Section>& sections, int sides);
    // A cylinder of `sides` corners along y from y = 0 to y = length.
    MeshBuilder& Cylinder(float radius, float length, int sides);
    // A cone along y, base radius at y = 0, tip at y = length.
    MeshBuilder& Cone(float radius, float length, int sides);
    // A beam of `sides` corners and the given radius from one point to another.
    MeshBuilder& Strut(eng::Vec3 from, eng::Vec3 to, float radius, int sides);
    // A ring in the xy plane: `segments` steps around, a tube of `sides` corners.
    MeshBuilder& Torus(float majorRadius, float tubeRadius, int segments, int sides);
    // An icosphere subdivided `subdivisions` times (0..3), each corner pushed in or out
    // by up to `noise` × radius with smooth noise of the given seed, and cut flat by
    // `cuts` random planes (the large facets of a broken rock).
    MeshBuilder& Icosphere(float radius, int subdivisions, float noise = 0, uint32_t seed = 0,
                           int cuts = 0);

    int TriangleCount() const { return mesh_.TriangleCount(); }
    // The finished mesh; the builder is empty afterwards.
    eng::MeshPtr Build();

    // Helpers for outlines.
    // A regular polygon of `corners` corners with radius r, the first at angle
    // `startDegrees` (0 = +x), counter-clockwise.
    static std::vector<eng::Vec2> RegularPolygon(int corners, float radius,
                                                 float startDegrees = 90);
    // The outline mirrored about x = 0 and joined: `rightHalf` runs from the nose
    // (on x = 0) down the right side to the tail (on x = 0).
    static std::vector<eng::Vec2> Symmetric(const std::vector<eng::Vec2>& rightHalf);
    // The outline moved inwards by `distance` (mitred corners, limited).
    static std::vector<eng::Vec2> Inset(const std::vector<eng::Vec2>& outline, float distance);
    // Signed area (positive for counter-clockwise).
    static float SignedArea(const std::vector<eng::Vec2>& outline);
    // Triangle indices covering a simple polygon given counter-clockwise.
    static std::vector<int> Triangulate(const std::vector<eng::Vec2>& outline);

private:
    void Emit(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c);
    // Turns the triangles from `first` on the right way out (a closed primitive).
    void Orient(size_t firstVertex);
    eng::Vec3 Apply(eng::Vec3 p) const;

    eng::Mesh mesh_;
    eng::Vec3 offset_;
    eng::Quat rotation_;
    eng::Vec3 scale_{1, 1, 1};
};
