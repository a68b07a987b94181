/*
 * Gives an asteroid its push, its random look and its end. Init supplies the motion and sets the
 * flag without which Update does nothing, while Start hangs a randomly turned model under the
 * object. Update holds the drift through a pause and removes the asteroid once it is above or
 * below the field. Hit is the other way out, with a report to the ship and an explosion.
 */
#include "enemies/AsteroidS.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "game/Explosion.h"
#include "game/GameS.h"
#include "game/ShipControl.h"
#include "util/MultiExtender.h"
#include "util/SliceDraw.h"

using Assets::MultiExtender;

void AsteroidS::Init(int moveSpeed) {
    const GameS& game = *GameS::Instance();
    // From the origin towards a point on the bottom edge within the middle half.
    float rx = eng::Random::Range(game.GameMinX() * 0.5f, game.GameMaxX() * 0.5f);
    // Unit length, so the impulse has strength moveSpeed whatever slant rx gives.
    eng::Vec2 direction = eng::Vec2(rx, game.GameMinY()).Normalized();
    float torque = eng::Random::Range(2.0f, 8.0f);
    if (auto* body = GetComponent<eng::Rigidbody>()) {
        body->AddImpulse(direction * float(moveSpeed));
        body->AddAngularImpulse(torque);
    }
    _inited = true;
}

void AsteroidS::Start() {
    int r = eng::Random::Range(0, 100);
    int index = SliceOf(r, int(Models.size()), SliceRemainder::ToNone);
    // Three models would take 33 draws each and leave 99 over; that asteroid still moves but gets
    // no model.
    if (index < 0) return;  // no models, or the remainder when n does not divide 100
    eng::Object& self = GetObject();
    int a = eng::Random::Range(0, 359);
    int b = eng::Random::Range(0, 359);
    int c = eng::Random::Range(0, 359);
    eng::Object* model =
        GetScene().Instantiate(*Models[size_t(index)], self.Position(),
                               eng::Quat::Euler(float(a), float(b), float(c)), &self);
    if (eng::Object* first = model->Child(0))
        if (eng::Material* material = MultiExtender::GetMaterial(*first)) {
            material->color = MultiExtender::GetRandomColor();
            material->SetFloat("_Glossiness", eng::Random::Range(0.0f, 1.0f));
        }
}

void AsteroidS::Update() {
    if (!_inited) return;
    const GameS& game = *GameS::Instance();
    auto* body = GetComponent<eng::Rigidbody>();
    if (body) {
        if (game.IsPaused) {
            // A zero _lastVelocity means that nothing is held. Only the first paused frame saves a
            // moving asteroid's velocity; saving again would overwrite it with the zero set below,
            // and the drift would be lost.
            if (_lastVelocity == eng::Vec2{}) {
                _lastVelocity = body->Velocity();
                body->SetVelocity({});
            }
        } else if (!(_lastVelocity == eng::Vec2{})) {
            // Cleared after the restore, so that the next pause saves afresh.
            body->SetVelocity(_lastVelocity);
            _lastVelocity = {};
        }
    }
    float y = GetObject().Position().y;
    if (y > game.GameMaxY() || y < game.GameMinY()) eng::Destroy(&GetObject());
}

void AsteroidS::Hit() {
    if (GetObject().IsDestroying()) return;  // a second shot in the same frame
    // With no current ship only the report is dropped; the asteroid still explodes and goes.
    if (ShipControl* ship = ShipControl::Current()) ship->AsteroidDestroyed(&GetObject());
    Explode(GetScene(), VfxExplosions, GetObject().Position());
    eng::Destroy(&GetObject());
}
