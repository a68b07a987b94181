#pragma once
// Building blocks shared by the content's template builders: children, model parts with
// their own materials, glow sprites, and the particle looks the game reuses (engine
// flames, one-shot bursts). Everything here runs inside a template's builder, on the
// fresh root it is given; nothing keeps state.
//
// Units: world units, seconds, degrees counter-clockwise. Sorting orders (higher draws
// on top; see Renderer.h) are the content's layering of the play field below.

#include <string>
#include <vector>

#include "content/models/ModelDesc.h"
#include "engine/core/Math.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
class Object;
}

namespace content {

// Draw layers of the play field, back to front.
enum SortOrder : int {
    kOrderNebula = -110,
    kOrderStars = -100,
    kOrderWorld = 0,      // ships, rocks, walls, loot; their flames draw behind them
    kOrderShield = 2,     // the shield bubble over the ship
    kOrderShots = 4,      // every projectile's glow
    kOrderExplosion = 6,  // fire, sparks and smoke over everything in play
    kOrderHud = 10,       // the boss health bar
};

// A stream of sparks along a beam: looping and prewarmed, stretched sparks rising from a
// box centred on the object along its +y, from one colour to another over their life
// (fading in, then out). A beam's recolouring later replaces the two colours.
struct SparkStream {
    eng::ParticleSystem::Range lifetime;  // seconds
    eng::ParticleSystem::Range speed;     // world units per second
    eng::ParticleSystem::Range size;      // world units
    int maxParticles = 0;
    float rate = 0;    // particles per second
    float width = 0;   // across the beam, world units
    float length = 0;  // along it, world units
    eng::Color from, to;
};

class TemplateKit {
public:
    TemplateKit() = delete;

    // A new child of `parent` at a local position (and turn about z, degrees).
    static eng::Object* Child(eng::Object& parent, const std::string& name, eng::Vec3 local = {},
                              float turnDegrees = 0);

    // A child named after the part, placed as the part says, carrying the part's mesh with
    // a material of its own (colour, metallic, gloss).
    static eng::Object* AddPart(eng::Object& parent, const ModelPart& part);
    // Every part of `model` whose tintable flag is `tintable`, as children of `parent`.
    static void AddParts(eng::Object& parent, const ModelDesc& model, bool tintable);

    // A sprite on `o`: an additive glow has no white core unless asked.
    static eng::SpriteRenderer* AddSprite(eng::Object& o, eng::SpriteShape shape, eng::Color color,
                                          eng::Vec2 size, bool additive,
                                          int sortingOrder = kOrderShots);
    // A child that is only a sprite.
    static eng::SpriteRenderer* SpriteChild(eng::Object& parent, const std::string& name,
                                            eng::SpriteShape shape, eng::Color color,
                                            eng::Vec2 size, bool additive,
                                            int sortingOrder = kOrderShots, eng::Vec3 local = {},
                                            float turnDegrees = 0);

    // An exhaust flame at `port` (model space) pointing back along −y: a world-space trail
    // of additive glows, white-hot at the nozzle and fading out. `scale` sizes it to the
    // engine; the start colour is the flame's tint (the game may replace it).
    static eng::ParticleSystem* AddEngineFlame(eng::Object& parent, const std::string& name,
                                               eng::Vec3 port, float scale, eng::Color tint);

    // A non-looping burst: `count` particles at once, the object is left to the caller.
    static eng::ParticleSystem* AddBurst(eng::Object& o, int count, eng::ParticleSystem::Range life,
                                         eng::ParticleSystem::Range speed,
                                         eng::ParticleSystem::Range size, eng::SpriteShape shape,
                                         bool additive, int sortingOrder = kOrderExplosion);

    // The stream of sparks `def` describes, on `o`.
    static eng::ParticleSystem* AddSparkStream(eng::Object& o, const SparkStream& def);

    // A gradient of colour keys at even times and an alpha ramp (alphas at even times).
    static eng::Gradient Keys(const std::vector<eng::Color>& colors,
                              const std::vector<float>& alphas);
};

}  // namespace content
