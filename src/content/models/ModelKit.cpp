#include "content/models/ModelKit.h"

#include <algorithm>
#include <utility>

eng::Color ModelKit::Hex(uint32_t rgb) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
            float(rgb & 0xff) / 255.0f, 1.0f};
}

eng::MeshPtr ModelKit::Make(const char* name, const Add& add) {
    MeshBuilder b(name);
    add(b);
    return b.Build();
}

void ModelKit::Pair(MeshBuilder& b, eng::Vec3 offset, eng::Vec3 euler, const Add& add) {
    b.Place(offset, euler);
    add(b);
    // The mirror image of "scale, turn, move" is: mirrored scale, the turn with its y and z
    // angles negated, the mirrored offset.
    b.Place({-offset.x, offset.y, offset.z}, {euler.x, -euler.y, -euler.z}, {-1, 1, 1});
    add(b);
    b.ResetPlacement();
}

ModelPart ModelKit::Part(std::string name, eng::MeshPtr mesh, eng::Color color, float metallic,
                         float smoothness, bool tintable, int group) {
    ModelPart part;
    part.name = std::move(name);
    part.mesh = std::move(mesh);
    part.color = color;
    part.metallic = metallic;
    part.smoothness = smoothness;
    part.tintable = tintable;
    part.group = group;
    return part;
}

void ModelKit::Finish(ModelDesc& model) {
    eng::Vec3 lo, hi;
    model.Bounds(lo, hi);
    eng::Vec3 centre = (lo + hi) * 0.5f;
    for (ModelPart& part : model.parts) part.position -= centre;
    for (eng::Vec3& port : model.enginePorts) port -= centre;
    eng::Vec3 half = (hi - lo) * 0.5f;
    model.collisionHalfExtents = {half.x, half.y};
    // Shots should hit what looks solid: the circle reaches about the middle between the
    // narrow and the wide side, so thin wing tips and horns do not count at full length.
    model.collisionRadius = 0.5f * (std::min(half.x, half.y) + 0.8f * std::max(half.x, half.y));
}
