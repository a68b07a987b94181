#pragma once
// Shared helpers of the model catalogue's builders (internal to src/content/models).

#include <cstdint>
#include <functional>
#include <string>

#include "content/models/MeshBuilder.h"
#include "content/models/ModelDesc.h"

class ModelKit {
public:
    using Add = std::function<void(MeshBuilder&)>;

    // A mesh made by `add` on a fresh builder.
    static eng::MeshPtr Make(const char* name, const Add& add);
    // Adds what `add` builds at the given placement (the right-hand one) and its mirror
    // image about x = 0, then resets the placement.
    static void Pair(MeshBuilder& b, eng::Vec3 offset, eng::Vec3 euler, const Add& add);
    static void Pair(MeshBuilder& b, const Add& add) { Pair(b, {}, {}, add); }

    // A colour from 0xRRGGBB.
    static eng::Color Hex(uint32_t rgb);

    // A part at the model origin.
    static ModelPart Part(std::string name, eng::MeshPtr mesh, eng::Color color, float metallic,
                          float smoothness, bool tintable, int group = 0);

    // Moves every part (and the engine ports) so that the model's box is centred on the
    // origin, then measures the collision circle and half extents.
    static void Finish(ModelDesc& model);
};
