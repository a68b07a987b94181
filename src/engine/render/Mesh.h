#pragma once
// A low-poly 3D mesh: a list of triangles with flat normals.
//
// Meshes are built procedurally by the application's content, in the object's
// local space: x right, y up (a model's front points along +y),
// z towards the viewer. Each triangle has its own three vertices so that the
// faces are lit flat, which gives the faceted low-poly look. A mesh is shared
// by pointer between every object that shows it and never changes once made.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;  // 3 per triangle
    std::vector<Vec3> normals;    // one per vertex (the face normal, for flat shading)

    int TriangleCount() const { return int(positions.size() / 3); }

    // Appends one triangle (counter-clockwise seen from the side the normal points to)
    // with its face normal.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c);
    // Appends a quad a-b-c-d as two triangles.
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
    // Half the size of the axis-aligned box around the mesh, and its centre.
    Vec3 Extents() const;
    Vec3 Center() const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace eng
