#pragma once
// The description of a procedural model: named parts, each one mesh with its place
// and material, from which the content builds a model template's scene objects.
//
// Model space: x right, y forward (a ship's nose points along +y), z towards the
// camera, world units. The game turns enemy and boss templates to fly down the
// screen. Every model is centred on its origin (the middle of its bounding box).

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

struct ModelPart {
    std::string name;
    // Shared with every copy of the model, immutable; null would mean an empty group
    // (no model of the catalogue has one).
    eng::MeshPtr mesh;
    eng::Vec3 position;
    eng::Vec3 eulerDegrees;  // about z, then x, then y (eng::Quat::Euler)
    eng::Vec3 scale{1, 1, 1};
    eng::Color color;         // the look the part has until the game tints it
    float metallic = 0;       // 0..1
    float smoothness = 0.5f;  // 0..1, the gloss
    // True for the parts the game recolours: they belong under the model's first
    // child, which the game walks to give each part its own random colour.
    bool tintable = false;
    // The player's ship only: 0 = the hull (child 0), 1 = wings and engines (child 1).
    int group = 0;

    // A point of the part's mesh in model space: scaled, turned, then moved.
    eng::Vec3 ToModel(eng::Vec3 p) const;
};

struct ModelDesc {
    std::string name;
    std::vector<ModelPart> parts;
    // A forgiving circle for the model's trigger collider, around the origin.
    float collisionRadius = 0;
    // Half the size of the model's box in the play plane (x, y), around the origin.
    eng::Vec2 collisionHalfExtents;
    // Where the exhaust flames sit (model space), one per engine; empty when none.
    std::vector<eng::Vec3> enginePorts;

    // The box around every part's transformed mesh, in model space.
    void Bounds(eng::Vec3& lo, eng::Vec3& hi) const;
    // Half the size of that box.
    eng::Vec3 Extents() const;
    int TriangleCount() const;
};
