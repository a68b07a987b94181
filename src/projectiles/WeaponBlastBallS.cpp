/*
 * Flies a ball in a straight line: Start copies speed and direction once from the WeaponBaseS on
 * the same object, and Update moves by them until the ball is out of the field. The shot must
 * therefore be armed before Start runs.
 */
#include "projectiles/WeaponBlastBallS.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "projectiles/WeaponBaseS.h"

void WeaponBlastBallS::Start() {
    auto* wbs = GetComponent<WeaponBaseS>();
    if (!wbs) return eng::Log::Unwired("WeaponBlastBallS", "WeaponBaseS");
    // A ball always ends where it hits (or meets a wall), whatever its template says.
    wbs->SelfDestroyOnHit = true;
    _moveSpeed = wbs->AmmoSpeed();
    _moveVector = wbs->AmmoVector();
    if (eng::Object* bloom = GetObject().FindChild("SpriteBloom"))
        if (auto* sprite = bloom->Get<eng::SpriteRenderer>(); sprite && !wbs->AmmoColors().empty())
            sprite->color = wbs->AmmoColors()[0];
}

void WeaponBlastBallS::Update() {
    GameS* game = GameS::Instance();
    if (GameS::IsHalted()) return;
    eng::Object& self = GetObject();
    // The vector's length counts: at speed 50, a 0.02 s frame moves a (0.2, 1) ball 0.2 across and
    // 1 forward.
    self.TranslateSelf(eng::Vec3(_moveVector * eng::Time::DeltaTime() * float(_moveSpeed)));
    eng::Vec3 p = self.Position();
    if (p.y > game->GameMaxY() || p.y < game->GameMinY() || p.x < game->GameMinX() ||
        p.x > game->GameMaxX())
        eng::Destroy(&self);
}
