#include "enemies/EnemyS.h"

#include "enemies/RouteFollowS.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/Explosion.h"
#include "game/GameS.h"
#include "player/PlayerS.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;

namespace {

// Shot speed by weapon; every mode but Relax adds 15.
int ShotSpeed(WeaponBaseS::WeaponTypes type) {
    int relax = 0;
    switch (type) {
        case WeaponBaseS::WeaponTypes::WeaponBlastBall:
            relax = 24;
            break;
        case WeaponBaseS::WeaponTypes::WeaponDouble:
            relax = 25;
            break;
        case WeaponBaseS::WeaponTypes::WeaponTriple:
            relax = 22;
            break;
        default:
            relax = 0;
            break;
    }
    return GameS::Instance()->GameMode() == GameS::GameModes::Relax ? relax : relax + 15;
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
    int r = eng::Random::Range(0, 100);
    int n = int(PrefabsVfxBlastBall.size());
    _curPrefabVfxBlastBall = nullptr;
    if (n > 0) {
        int s = 100 / n;
        for (int i = 0; i < n; ++i)
            if (i * s <= r && r < (i + 1) * s)
                _curPrefabVfxBlastBall = PrefabsVfxBlastBall[size_t(i)];
    }
    _curAmmoColors = MultiExtender::GetRandomColors(2, true);
    StartRoutine(StartShooting());
    _inited = true;
}

void EnemyS::Start() {
    const eng::TemplatePtr models[] = {PrefabSpaceship2, PrefabSpaceship3, PrefabSpaceship4,
                                       PrefabSpaceship5, PrefabSpaceship6, PrefabSpaceship7,
                                       PrefabSpaceship8, PrefabSpaceship9, PrefabSpaceship10};
    // Eleven values each, the last model twelve (88..99).
    int r = eng::Random::Range(0, 100);
    int index = r / 11 < 8 ? r / 11 : 8;
    eng::Object& self = GetObject();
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
    eng::Color flame = MultiExtender::GetRandomColor();
    for (eng::Object* child : model->Children())
        if (child->NameStartsWith("EngineFlame"))
            if (auto* ps = child->Get<eng::ParticleSystem>()) ps->main.startColor = flame;
}

void EnemyS::Update() {
    if (!_inited || GameS::IsHalted()) return;
    eng::Object& self = GetObject();
    if (!_moveByRoute)
        self.TranslateSelf(eng::Vec3(0, 1, 0) * (eng::Time::DeltaTime() * float(_moveSpeed)));
    if (self.Position().y < GameS::Instance()->GameMinY()) Die();
}

eng::Routine EnemyS::StartShooting() {
    for (;;) {
        co_await eng::WaitWhile(&GameS::IsHalted);
        if (!_weapon) co_return;
        eng::Object& self = GetObject();
        eng::Object* shot = GetScene().Instantiate(*_weapon, self.Position(), self.Rotation());
        float wait = 2.0f;
        if (auto* wbs = shot->Get<WeaponBaseS>()) {
            wbs->OwnerType = WeaponBaseS::OwnerTypes::Enemy;
            wbs->Owner = &self;
            wbs->Init(ShotSpeed(_curWeaponType), _curPrefabVfxBlastBall, _curAmmoColors);
            wait += wbs->AnimationTime;
        }
        co_await eng::Seconds(wait);
    }
}

void EnemyS::Hit() {
    if (GetObject().IsDestroying()) return;  // a second shot in the same frame
    if (PlayerS* player = PlayerS::Instance()) player->EnemyDestroyed(&GetObject());
    Explode(GetScene(), VfxExplosions, GetObject().Position());
    Die();
}

void EnemyS::Die() {
    if (PlayerS* player = PlayerS::Instance()) player->EnemyIsOut();
    if (_moveByRoute)
        if (auto* follower = GetComponent<RouteFollowS>()) follower->Die();
    eng::Destroy(&GetObject());
}
