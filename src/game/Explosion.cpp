/*
 * One random draw picks both the effect and the sound, so the two stay paired; without a GameS
 * instance the effect still appears, but silently.
 */
#include "game/Explosion.h"

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"

void Explode(eng::Scene& scene, const std::vector<eng::TemplatePtr>& effects, eng::Vec3 position) {
    const bool first = eng::Random::Value() > 0.5f;
    const size_t index = first ? 0 : 1;
    if (index < effects.size() && effects[index])
        scene.Instantiate(*effects[index], position, eng::Quat::Identity());
    if (GameS* game = GameS::Instance())
        game->PlaySound(first ? game->SfxExplosion1 : game->SfxExplosion2);
}
