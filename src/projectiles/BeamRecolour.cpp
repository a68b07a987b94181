/*
 * Both recolourings go through one check that returns the particle system or null. Past it they
 * can read the first colour and the keys they need without testing again. Each then replaces the
 * whole gradient in a single assignment.
 */
#include "projectiles/BeamRecolour.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"

namespace {

// The effect's colour-over-lifetime module when it can be recoloured with `keysNeeded`.
eng::ParticleSystem* Recolourable(eng::Object* vfx, const std::vector<eng::Color>& colors,
                                  size_t keysNeeded) {
    auto* ps = vfx ? vfx->Get<eng::ParticleSystem>() : nullptr;
    if (!ps || !ps->colorOverLifetime.enabled || colors.empty()) return nullptr;
    // The key count is tested here because the callers index keys[1] or keys[2] directly.
    if (ps->colorOverLifetime.color.GetColorKeys().size() < keysNeeded) return nullptr;
    return ps;
}

}  // namespace

void RecolourTwoKeys(eng::Object* vfx, const std::vector<eng::Color>& colors) {
    eng::ParticleSystem* ps = Recolourable(vfx, colors, 2);
    if (!ps) return;
    const eng::Gradient& old = ps->colorOverLifetime.color;
    const auto& keys = old.GetColorKeys();
    const eng::Color second = colors.size() > 1 ? colors[1] : colors[0];
    // The new gradient is complete before the assignment replaces the one that old and keys refer
    // to, so neither may be read afterwards.
    ps->colorOverLifetime.color =
        eng::Gradient({{colors[0], keys[0].time}, {second, keys[1].time}}, old.GetAlphaKeys());
}

void RecolourThreeKeys(eng::Object* vfx, const std::vector<eng::Color>& colors) {
    eng::ParticleSystem* ps = Recolourable(vfx, colors, 3);
    if (!ps) return;
    const eng::Gradient& old = ps->colorOverLifetime.color;
    const auto& keys = old.GetColorKeys();
    ps->colorOverLifetime.color = eng::Gradient(
        {{colors[0], keys[0].time}, {colors[0], keys[1].time}, keys[2]}, old.GetAlphaKeys());
}
