#include "projectiles/WeaponBaseS.h"

#include "content/WeaponKinds.h"
#include "engine/scene/Scene.h"
#include "game/ContactKinds.h"
#include "projectiles/ShotTarget.h"
#include "projectiles/WeaponRocketAutoS.h"

std::string WeaponBaseS::WeaponTypeName(WeaponTypes type) {
    const WeaponKind* kind = WeaponKindOf(type);
    return kind ? kind->name : std::to_string(int(type));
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
    // The touched object's kind decides, with the shot's side; see ContactKinds.
    const ContactKind& touched = Classify(other);
    eng::Object& self = GetObject();
    eng::Object* hitRoot = other.Parent();  // enemy ships, the boss and rocks: collider on a child
    auto hit = [this](eng::Object* target, const std::string& reason) {
        if (auto* t = target ? target->Get<ShotTarget>() : nullptr) t->TakeShot(*this, reason);
    };

    if (touched.enemyShotHits && OwnerType == OwnerTypes::Enemy) {
        // Side balls report their root, so the ship learns which shot killed it.
        const std::string& reason = self.Parent() ? self.Parent()->Name() : self.Name();
        hit(&other, reason);
    } else if (touched.playerShotHits && OwnerType == OwnerTypes::Player) {
        if (touched.kind == ContactClass::Enemy && self.NameStartsWith("WeaponRocketAuto")) {
            // A homing rocket passes every enemy ship but its own live target, and
            // stays whole doing so.
            auto* rocket = GetComponent<WeaponRocketAutoS>();
            eng::Object* target = rocket ? rocket->Target().get() : nullptr;
            if (!target || target != hitRoot) return;
        }
        hit(hitRoot, self.Name());
    } else if (touched.stopsShots) {
        // Walls cannot be hurt; they only stop shots that end on contact.
    } else {
        return;  // loot, other shots, own side: the shot flies on
    }

    if (SelfDestroyOnHit) eng::Destroy(&self);
}
