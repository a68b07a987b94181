/*
 * Creates child objects and sets up the renderers and particle systems that templates are put
 * together from. Child is the base of SpriteChild and AddEngineFlame, which make an object of
 * their own, while AddSprite, AddSparkStream and AddBurst work on the object they are handed.
 * AddPart places its object itself, because a model part also carries a scale and a turn about
 * three axes. The object and component helpers, except AddParts, return what they made, so a
 * builder can adjust it further.
 */
#include "content/TemplateKit.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace content {

using eng::Color;
using eng::Object;
using eng::ParticleSystem;
using eng::Vec2;
using eng::Vec3;

Object* TemplateKit::Child(Object& parent, const std::string& name, Vec3 local, float turnDegrees) {
    Object* o = parent.GetScene().CreateObject(name, &parent);
    o->SetLocalPosition(local);
    // A zero turn leaves the rotation the object was created with.
    if (turnDegrees != 0) o->SetLocalRotation(eng::Quat::AboutZ(turnDegrees));
    return o;
}

Object* TemplateKit::AddPart(Object& parent, const ModelPart& part) {
    Object* o = parent.GetScene().CreateObject(part.name, &parent);
    o->SetLocalPosition(part.position);
    o->SetLocalRotation(
        eng::Quat::Euler(part.eulerDegrees.x, part.eulerDegrees.y, part.eulerDegrees.z));
    o->SetLocalScale(part.scale);
    auto* renderer = o->AddComponent<eng::MeshRenderer>(part.mesh);
    renderer->sortingOrder = kOrderWorld;
    // Taken by reference, so the writes below reach the renderer's material and not a copy.
    eng::Material& m = renderer->GetMaterial();
    m.color = part.color;
    m.metallic = part.metallic;
    m.smoothness = part.smoothness;
    return o;
}

// Calling this once with each flag value covers the whole model with no part twice, so a builder
// can put the tintable parts under a different parent from the rest.
void TemplateKit::AddParts(Object& parent, const ModelDesc& model, bool tintable) {
    for (const ModelPart& part : model.parts)
        if (part.tintable == tintable) AddPart(parent, part);
}

eng::SpriteRenderer* TemplateKit::AddSprite(Object& o, eng::SpriteShape shape, Color color,
                                            Vec2 size, bool additive, int sortingOrder) {
    auto* s = o.AddComponent<eng::SpriteRenderer>(shape);
    s->color = color;
    s->size = size;
    s->additive = additive;
    // Set here for every sprite; a caller that wants the white core turns it on through the
    // returned pointer.
    s->whiteCore = false;
    s->sortingOrder = sortingOrder;
    return s;
}

eng::SpriteRenderer* TemplateKit::SpriteChild(Object& parent, const std::string& name,
                                              eng::SpriteShape shape, Color color, Vec2 size,
                                              bool additive, int sortingOrder, Vec3 local,
                                              float turnDegrees) {
    return AddSprite(*Child(parent, name, local, turnDegrees), shape, color, size, additive,
                     sortingOrder);
}

ParticleSystem* TemplateKit::AddEngineFlame(Object& parent, const std::string& name, Vec3 port,
                                            float scale, Color tint) {
    // Turned half round, so that the system's +y (its emission axis) points out of the tail.
    Object* o = Child(parent, name, port, 180);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->sortingOrder = kOrderWorld;  // particles draw before meshes of the same order
    ps->main.duration = 1;
    ps->main.looping = true;
    // Starts the plume already filled, so the flame does not visibly grow from nothing when it
    // appears.
    ps->main.prewarm = true;
    ps->main.startLifetime = {0.16f, 0.3f};
    // Speed, size and nozzle radius grow with the scale but lifetime does not, so the plume
    // lengthens in proportion: the fastest glow covers 10 * 0.3 = 3 units at scale 1 and 6 at
    // scale 2.
    ps->main.startSpeed = {6.0f * scale, 10.0f * scale};
    ps->main.startSize = {0.75f * scale, 1.1f * scale};
    ps->main.startColor = tint;
    // Glows already emitted stay where they are when the ship moves or turns, which is what makes
    // the trail.
    ps->main.simulationSpace = ParticleSystem::Space::World;
    // At 70 per second and at most 0.3 s of life about 21 glows are alive at once, so the cap
    // leaves ample room; raising the rate or lifetime uses it up.
    ps->main.maxParticles = 80;
    ps->emission.rateOverTime = 70;
    ps->shape.shape = ParticleSystem::Shape::Cone;
    ps->shape.angle = 10;
    ps->shape.radius = 0.12f * scale;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = eng::Curve({{0, 1.0f}, {1, 0.25f}});
    ps->colorOverLifetime.enabled = true;
    // White at the nozzle, the tint in the plume, gone at the end.
    ps->colorOverLifetime.color = eng::Gradient(
        {{Color{1.6f, 1.6f, 1.6f}, 0.0f}, {Color::White(), 0.35f}, {Color{0.8f, 0.6f, 0.6f}, 1.0f}},
        {{0.95f, 0.0f}, {0.7f, 0.5f}, {0.0f, 1.0f}});
    ps->renderer.shape = eng::SpriteShape::Glow;
    ps->renderer.additive = true;
    return ps;
}

// Looping is not set here, so the stream relies on the particle system's default for it, whereas
// AddBurst has to switch it off.
ParticleSystem* TemplateKit::AddSparkStream(Object& o, const SparkStream& def) {
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->sortingOrder = kOrderShots;
    ps->main.duration = 1;
    ps->main.prewarm = true;
    ps->main.startLifetime = def.lifetime;
    ps->main.startSpeed = def.speed;
    ps->main.startSize = def.size;
    // Should be at least the rate times the longest lifetime: 100 per second living up to 0.5 s
    // needs room for 50.
    ps->main.maxParticles = def.maxParticles;
    ps->emission.rateOverTime = def.rate;
    ps->shape.shape = ParticleSystem::Shape::Box;
    ps->shape.boxSize = {def.width, def.length, 0};
    ps->renderer.shape = eng::SpriteShape::Spark;
    ps->renderer.renderMode = ParticleSystem::RenderMode::Stretched;
    ps->renderer.lengthScale = 0.04f;
    ps->colorOverLifetime.enabled = true;
    // Alpha reaches full at a fifth of the life and then falls to zero: a spark living 0.5 s is
    // brightest at 0.1 s. The colour blend runs evenly over the whole life.
    ps->colorOverLifetime.color = eng::Gradient({{def.from, 0.0f}, {def.to, 1.0f}},
                                                {{0.0f, 0.0f}, {1.0f, 0.2f}, {0.0f, 1.0f}});
    return ps;
}

ParticleSystem* TemplateKit::AddBurst(Object& o, int count, ParticleSystem::Range life,
                                      ParticleSystem::Range speed, ParticleSystem::Range size,
                                      eng::SpriteShape shape, bool additive, int sortingOrder) {
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->sortingOrder = sortingOrder;
    // The single burst fires at time 0, so the duration only has to contain that moment.
    ps->main.duration = 0.1f;
    ps->main.looping = false;
    ps->main.startLifetime = life;
    ps->main.startSpeed = speed;
    ps->main.startSize = size;
    // A random turn for each particle keeps sprites of the same shape from looking like copies.
    ps->main.startRotation = {0.0f, 360.0f};
    ps->main.simulationSpace = ParticleSystem::Space::World;
    // The cap follows the count so that the whole burst fits; a count of 0 still gets a cap of 1,
    // though the burst then asks for no particles.
    ps->main.maxParticles = std::max(count, 1);
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0.0f, count}};
    ps->shape.shape = ParticleSystem::Shape::Sphere;
    ps->shape.radius = 0.5f;
    ps->renderer.shape = shape;
    ps->renderer.additive = additive;
    return ps;
}

eng::Gradient TemplateKit::Keys(const std::vector<Color>& colors,
                                const std::vector<float>& alphas) {
    std::vector<eng::GradientColorKey> c;
    std::vector<eng::GradientAlphaKey> a;
    for (size_t i = 0; i < colors.size(); ++i)
        c.push_back({colors[i], colors.size() > 1 ? float(i) / float(colors.size() - 1) : 0.0f});
    for (size_t i = 0; i < alphas.size(); ++i)
        a.push_back({alphas[i], alphas.size() > 1 ? float(i) / float(alphas.size() - 1) : 0.0f});
    return eng::Gradient(std::move(c), std::move(a));
}

}  // namespace content
