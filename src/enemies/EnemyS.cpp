/*
 * Runs an enemy ship from its setup to its removal. Init stores the weapon, speed and shot look,
 * hands the route to the follower if there is one, and starts the shooting routine; Start
 * separately builds the visible model with random colours. Update flies ships without a route and
 * ends any that drop below the field. Both ends, being shot and leaving, go through Die, which
 * tells the ship that the enemy is gone.
 */
#include "enemies/EnemyS.h"

#include "enemies/RouteFollowS.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/Explosion.h"
#include "game/GameS.h"
#include "game/ShipControl.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponTuning.h"
#include "util/MultiExtender.h"
#include "util/SliceDraw.h"

using Assets::MultiExtender;

namespace {

// Shot speed by weapon; every mode but Relax adds the bonus.
int ShotSpeed(WeaponBaseS::WeaponTypes type) {
    const int relax = TuningOf(type).enemySpeedRelax;
    return GameS::Instance()->GameMode() == GameS::GameModes::Relax ? relax
                                                                    : relax + kEnemyShotSpeedBonus;
}

}  // namespace

void EnemyS::Init(int moveSpeed, eng::TemplatePtr weapon, WeaponBaseS::WeaponTypes weaponType,
                  eng::Object* route) {
    _weapon = weapon;
    _moveSpeed = moveSpeed;
    _curWeaponType = weaponType;
    if (route) {
        if (auto* follower = GetComponent<RouteFollowS>()) follower->Init(_moveSpeed, route);
        _moveByRoute = true;
    }
    // Effect and colours are drawn once here and reused by StartShooting for its shots. A draw
    // that falls in the remainder, or an empty list, gives a null effect.
    int r = eng::Random::Range(0, 100);
    int i = SliceOf(r, int(PrefabsVfxBlastBall.size()), SliceRemainder::ToNone);
    _curPrefabVfxBlastBall = i < 0 ? nullptr : PrefabsVfxBlastBall[size_t(i)];
    _curAmmoColors = MultiExtender::GetRandomColors(2, true);
    // Started after the weapon, effect and colours are set, since the routine reads them for its
    // first shot.
    StartRoutine(StartShooting());
    _inited = true;
}

void EnemyS::Start() {
    const eng::TemplatePtr models[] = {PrefabSpaceship2, PrefabSpaceship3, PrefabSpaceship4,
                                       PrefabSpaceship5, PrefabSpaceship6, PrefabSpaceship7,
                                       PrefabSpaceship8, PrefabSpaceship9, PrefabSpaceship10};
    // Eleven values each, the last model twelve (88..99).
    int r = eng::Random::Range(0, 100);
    int index = SliceOf(r, 9, SliceRemainder::ToLast);
    eng::Object& self = GetObject();
    // An empty template slot leaves the enemy without a model, but its movement and shooting do
    // not depend on one.
    if (!models[index]) return;
    eng::Object* model =
        GetScene().Instantiate(*models[index], self.Position(), self.Rotation(), &self);
    if (eng::Object* parts = model->Child(0))
        for (eng::Object* part : parts->Children()) {
            eng::Color color = MultiExtender::GetRandomColor();
            if (eng::Material* material = MultiExtender::GetMaterial(*part)) {
                material->color = color;
                material->SetFloat("_Glossiness", 0.7f);
            }
        }
    // Drawn once outside the loop, so all engines of a ship burn in the same colour. The flames
    // are looked up among the model's direct children, beside the group of recoloured parts.
    eng::Color flame = MultiExtender::GetRandomColor();
    for (eng::Object* child : model->Children())
        if (child->NameStartsWith("EngineFlame"))
            if (auto* ps = child->Get<eng::ParticleSystem>()) ps->main.startColor = flame;
}

void EnemyS::Update() {
    if (!_inited || GameS::IsHalted()) return;
    eng::Object& self = GetObject();
    // Moves along the ship's own y axis, so its rotation decides the heading; speed 5 over a 0.02
    // s frame gives 0.1 units. With a route, this step would add to the follower's movement.
    if (!_moveByRoute)
        self.TranslateSelf(eng::Vec3(0, 1, 0) * (eng::Time::DeltaTime() * float(_moveSpeed)));
    // Applies to route followers too. Calling Die directly skips the explosion and the
    // EnemyDestroyed report that Hit makes.
    if (self.Position().y < GameS::Instance()->GameMinY()) Die();
}

eng::Routine EnemyS::StartShooting() {
    for (;;) {
        // Checked on every pass, right before firing, so a halt that began during the wait below
        // holds back the next shot.
        co_await eng::WaitWhile(&GameS::IsHalted);
        if (!_weapon) co_return;
        eng::Object& self = GetObject();
        ShotDefinition shot;
        shot.side = WeaponBaseS::OwnerTypes::Enemy;
        shot.owner = &self;
        shot.speed = ShotSpeed(_curWeaponType);
        shot.effect = _curPrefabVfxBlastBall;
        shot.colors = _curAmmoColors;
        shot.position = self.Position();
        shot.rotation = self.Rotation();
        float wait = 2.0f;
        // The weapon's animation time is added to the two-second gap: 1.5 s of animation gives 3.5
        // s. If no shot comes back, the loop simply tries again after two seconds.
        if (WeaponBaseS* wbs = FireShot(GetScene(), *_weapon, shot)) wait += wbs->AnimationTime;
        co_await eng::Seconds(wait);
    }
}

void EnemyS::Hit() {
    if (GetObject().IsDestroying()) return;  // a second shot in the same frame
    if (ShipControl* ship = ShipControl::Current()) ship->EnemyDestroyed(&GetObject());
    Explode(GetScene(), VfxExplosions, GetObject().Position());
    Die();
}

// A shot enemy is therefore reported twice, first as destroyed by Hit and then as out here, while
// one that leaves is only reported as out. The follower is told before the object is destroyed.
void EnemyS::Die() {
    if (ShipControl* ship = ShipControl::Current()) ship->EnemyIsOut();
    if (_moveByRoute)
        if (auto* follower = GetComponent<RouteFollowS>()) follower->Die();
    eng::Destroy(&GetObject());
}
