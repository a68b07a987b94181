#pragma once
// Draws a low-poly mesh lit by the scene's directional light.
//
// The mesh is placed by the object's world transform (position, rotation, scale).
// The material is this renderer's own instance: GetMaterial() returns it for
// tinting this object alone (colour, "_Metallic", "_Glossiness").

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    explicit MeshRenderer(MeshPtr m) : Renderer(Kind::Mesh), mesh(std::move(m)) {}

    MeshPtr mesh;  // null draws nothing

    Material& GetMaterial() { return material_; }
    const Material& GetMaterial() const { return material_; }
    void SetMaterial(Material m) { material_ = std::move(m); }

private:
    Material material_;
};

}  // namespace eng
