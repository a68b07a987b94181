#include "projectiles/WeaponBaseS.h"

#include "engine/scene/Scene.h"
#include "projectiles/ShotTarget.h"
#include "projectiles/WeaponRocketAutoS.h"

std::string WeaponBaseS::WeaponTypeName(WeaponTypes type) {
    switch (type) {
        case WeaponTypes::WeaponBlastBall:
            return "WeaponBlastBall";
        case WeaponTypes::WeaponDouble:
            return "WeaponDouble";
        case WeaponTypes::WeaponTriple:
            return "WeaponTriple";
        case WeaponTypes::WeaponLaserBeam:
            return "WeaponLaserBeam";
        case WeaponTypes::WeaponLaserPulse:
            return "WeaponLaserPulse";
        case WeaponTypes::WeaponRocketAuto:
            return "WeaponRocketAuto";
        case WeaponTypes::WeaponRocketSalvo:
            return "WeaponRocketSalvo";
    }
    return std::to_string(int(type));
}

void WeaponBaseS::Init(int moveSpeed, eng::TemplatePtr ammoVfxPrefab,
                       std::vector<eng::Color> ammoColors, eng::Vec2 moveVector) {
    // A shot nobody owns is never armed: it keeps speed 0 and no colours.
    if (OwnerType == OwnerTypes::Unknown || !Owner) return;
    _ammoSpeed = moveSpeed;
    _ammoVector = moveVector;
    _ammoVfxPrefab = ammoVfxPrefab;
    _ammoColors = std::move(ammoColors);
    _inited = true;
}

void WeaponBaseS::OnTriggerEnter(eng::Object& other) {
    // The touched object's name decides; the rules are tried in order and a rule
    // whose owner test fails hands the contact on to the next one.
    const bool byPlayer = OwnerType == OwnerTypes::Player;
    eng::Object& self = GetObject();
    eng::Object* hitRoot = other.Parent();  // enemy ships, the boss and rocks: collider on a child
    auto hit = [this](eng::Object* target, const std::string& reason) {
        if (auto* t = target ? target->Get<ShotTarget>() : nullptr) t->TakeShot(*this, reason);
    };

    if (other.NameStartsWith("Player") && OwnerType == OwnerTypes::Enemy) {
        // Side balls report their root, so the ship learns which shot killed it.
        const std::string& reason = self.Parent() ? self.Parent()->Name() : self.Name();
        hit(&other, reason);
    } else if (other.NameStartsWith("Enemy") && byPlayer) {
        if (self.NameStartsWith("WeaponRocketAuto")) {
            // A homing rocket passes every enemy ship but its own live target, and
            // stays whole doing so.
            auto* rocket = GetComponent<WeaponRocketAutoS>();
            eng::Object* target = rocket ? rocket->Target().get() : nullptr;
            if (!target || target != hitRoot) return;
        }
        hit(hitRoot, self.Name());
    } else if (other.NameStartsWith("Boss") && byPlayer) {
        hit(hitRoot, self.Name());
    } else if (other.NameStartsWith("Asteroid") && byPlayer) {
        hit(hitRoot, self.Name());
    } else if (other.NameStartsWith("Wall")) {
        // Walls cannot be hurt; they only stop shots that end on contact.
    } else {
        return;  // loot, other shots, own side: the shot flies on
    }

    if (SelfDestroyOnHit) eng::Destroy(&self);
}
