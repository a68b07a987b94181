/*
 * Reads everything it applies from the WeaponBaseS on the same object, and does nothing when that
 * is absent. Start sets the layer and tints the template's own sprites and particles first, then
 * runs Sweep and Dress if their flags ask for them. Sweep changes only the box collider, while
 * Dress adds a child and has to tint that child's sprites itself. All of it runs from Start, so a
 * later change of owner, colours or speed is not picked up here.
 */
#include "content/ShotSetupS.h"

#include <algorithm>
#include <functional>

#include "content/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "projectiles/WeaponBaseS.h"
#include "projectiles/WeaponBlastBallS.h"

namespace content {
namespace {

// The tint's own alpha is dropped: a glow at alpha 0.4 given an opaque red becomes red at 0.4.
eng::Color Tinted(eng::Color keepAlpha, eng::Color tint) {
    return {tint.r, tint.g, tint.b, keepAlpha.a};
}

// Every sprite in the object's subtree.
void ForEachSprite(eng::Object& o, const std::function<void(eng::SpriteRenderer&)>& f) {
    for (const auto& c : o.Components())
        if (auto* s = dynamic_cast<eng::SpriteRenderer*>(c.get())) f(*s);
    for (eng::Object* child : o.Children()) ForEachSprite(*child, f);
}

// World units per second the shot covers along its own flight: its own speed and, for a
// side ball riding a moving root, the root's.
float TravelSpeed(const eng::Object& o) {
    float speed = 0;
    // Stops at the first ancestor without a WeaponBaseS; one that has it but no WeaponBlastBallS
    // adds nothing, and the climb goes on. Lengths are summed whatever their directions: a ball at
    // 30 on a root at 200, both with unit vectors, gives 230.
    for (const eng::Object* a = &o; a; a = a->Parent()) {
        auto* wbs = a->Get<WeaponBaseS>();
        if (!wbs) break;
        const bool moves = a == &o || a->Get<WeaponBlastBallS>() != nullptr;
        if (moves) speed += float(wbs->AmmoSpeed()) * wbs->AmmoVector().Length();
    }
    return speed;
}

}  // namespace

void ShotSetupS::Start() {
    auto* wbs = GetComponent<WeaponBaseS>();
    if (!wbs) return eng::Log::Unwired("ShotSetupS", "WeaponBaseS");
    eng::Object& self = GetObject();

    // Any other owner type leaves the layer as the template set it.
    if (wbs->OwnerType == WeaponBaseS::OwnerTypes::Player) self.SetLayer(kPlayerShot);
    if (wbs->OwnerType == WeaponBaseS::OwnerTypes::Enemy) self.SetLayer(kEnemyShot);

    const std::vector<eng::Color>& colors = wbs->AmmoColors();
    if (!colors.empty()) {
        const eng::Color first = colors[0];
        const eng::Color second = colors.size() > 1 ? colors[1] : colors[0];
        for (auto& s : primary)
            if (s) s->color = Tinted(s->color, first);
        for (auto& s : secondary)
            if (s) s->color = Tinted(s->color, second);
        for (auto& ps : secondaryParticles)
            if (ps) ps->main.startColor = Tinted(ps->main.startColor, second);
    }
    if (sweep) Sweep();
    if (dress) Dress();
}

void ShotSetupS::Sweep() {
    auto* box = GetComponent<eng::BoxCollider>();
    if (!box) return eng::Log::Unwired("ShotSetupS", "BoxCollider");
    // kSweepFrame is a lower bound: at 222 units per second a shorter frame still adds 222 / 60 =
    // 3.7 units, and a 0.05 s frame adds 11.1.
    const float frame = std::max(eng::Time::DeltaTime(), kSweepFrame);
    const float travel = TravelSpeed(GetObject()) * frame;
    if (travel <= 0) return;
    // The box keeps its front where it was and reaches back over the last frame's path.
    eng::Vec2 size = box->Size();
    // The front is the +y edge. With size 2, offset 0 and travel 3.7 it is at 1; the size becomes
    // 5.7 and the offset 1 - 2.85 = -1.85, so only the back edge moves, from -1 to -4.7.
    const float front = box->Offset().y + size.y * 0.5f;
    size.y += travel;
    box->SetSize(size);
    box->SetOffset({box->Offset().x, front - size.y * 0.5f});
}

void ShotSetupS::Dress() {
    auto* wbs = GetComponent<WeaponBaseS>();
    eng::TemplatePtr vfx = wbs ? wbs->AmmoVfxPrefab() : nullptr;
    if (!vfx) return;
    eng::Object& self = GetObject();
    eng::Object* look = GetScene().Instantiate(*vfx, self.Position(), self.Rotation(), &self);
    const std::vector<eng::Color>& colors = wbs->AmmoColors();
    // Without colours the effect stays attached and keeps the colours of its own template.
    if (colors.empty()) return;
    const eng::Color tint = colors.size() > 1 ? colors[1] : colors[0];
    ForEachSprite(*look, [tint](eng::SpriteRenderer& s) { s.color = Tinted(s.color, tint); });
}

}  // namespace content
