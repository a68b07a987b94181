#pragma once
// Draws a polyline as a strip of quads with soft edges.
//
// Points are in the object's local space (placed by its world transform) unless
// `useWorldSpace` is set. The width blends from `startWidth` at the first point to
// `endWidth` at the last (world units, by distance along the line), and so does the
// colour from `startColor` to `endColor`; the material's colour multiplies both.
// The material's shader picks the blending ("Particles/Additive" adds light,
// everything else blends by alpha). A closed outline repeats its first point last.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace eng {

class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer(Kind::Line), material(Material::FromShader("Sprites/Default")) {}

    int positionCount() const { return int(positions_.size()); }
    // New points start at the origin; existing ones keep their places.
    void SetPositionCount(int count);
    // Index outside 0..positionCount()-1: ignored (Set) or the origin (Get).
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    const std::vector<Vec3>& Positions() const { return positions_; }

    bool useWorldSpace = true;
    float startWidth = 1.0f;  // world units
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    Material material;

private:
    std::vector<Vec3> positions_;
};

}  // namespace eng
