#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "app/Harness.h"
#include "app/OptionRegistry.h"
#include "app/ScriptVerbs.h"
#include "boss/BossS.h"
#include "boss/BossWpnLaserAngleS.h"
#include "enemies/LootS.h"
#include "enemies/WallDoubleS.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiLookup.h"
#include "game/ContactKinds.h"
#include "game/GameS.h"
#include "player/PlayerS.h"
#include "projectiles/WeaponBaseS.h"
#include "projectiles/WeaponBlastBallS.h"
#include "ui/UIScript.h"

namespace app {
namespace {

using eng::Object;
using eng::Vec2;
using eng::Vec3;

// The ship sits this far above the finger (the ship's own rule).
constexpr float kFingerOffset = 7.0f;
// How the autopilot sees the ship: its collider and a margin, world units.
constexpr float kShipRadius = 1.5f;
constexpr float kMargin = 1.1f;
// The ship closes on its target at up to 111 units per second; plan with a little less.
constexpr float kShipSpeed = 95.0f;
// Where the ship likes to be: low in the field, with room to dodge both ways.
constexpr float kHomeY = -26.0f;
constexpr float kLowestY = -34.0f;  // the finger must stay on the screen
constexpr float kHighestY = -9.0f;  // the upper field belongs to the enemies
// Times ahead at which the field is predicted, seconds, and how much each counts.
constexpr float kHorizon[] = {0.0f, 0.1f, 0.2f, 0.33f, 0.5f, 0.7f};
constexpr float kHorizonWeight[] = {1.0f, 1.0f, 0.85f, 0.65f, 0.45f, 0.3f};
// Walls are slow and wide: the way round one must be taken early, so they are looked at
// further ahead too, with the ship waiting where it is going.
constexpr float kWallHorizon[] = {1.0f, 1.4f, 2.0f};
constexpr float kWallHorizonWeight[] = {0.35f, 0.25f, 0.15f};
// A player's ball flies at 222 units per second: aim ahead of a moving target.
constexpr float kShotSpeed = 222.0f;
// A death panel that has not gone after this long gets pressed again, seconds.
constexpr float kPressAgainAfter = 15.0f;

// The box turned by `angle` is measured in its own frame: c and s are cos(-angle) and
// sin(-angle), made once a frame per box rather than for every point looked at.
float BoxDistance(Vec2 p, Vec2 centre, Vec2 half, float c, float s) {
    const Vec2 d = p - centre;
    const Vec2 q{std::fabs(d.x * c - d.y * s) - half.x, std::fabs(d.x * s + d.y * c) - half.y};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f);
}

// What the autopilot looks for on the objects it goes through every frame, a bit each.
enum Kind : unsigned {
    kWallDouble = 1u << 0,
    kLoot = 1u << 1,
    kWeapon = 1u << 2,
    kBoss = 1u << 3,
    kBox = 1u << 4,
    kCircle = 1u << 5,
    kPolygon = 1u << 6,
    kBlastBall = 1u << 7,
    kLaserSweep = 1u << 8,
};

// The kinds a component is. That is a property of its class, so it is found by dynamic_cast
// once per class and kept (per thread: games on other threads keep their own), and a look at
// an object costs a look-up per component instead of a cast per kind asked for.
unsigned KindsOf(const eng::Component& c) {
    thread_local std::unordered_map<const std::type_info*, unsigned> known;
    const std::type_info* type = &typeid(c);
    if (auto it = known.find(type); it != known.end()) return it->second;
    unsigned kinds = 0;
    const auto is = [&](const void* cast, unsigned kind) { kinds |= cast ? kind : 0u; };
    is(dynamic_cast<const WallDoubleS*>(&c), kWallDouble);
    is(dynamic_cast<const LootS*>(&c), kLoot);
    is(dynamic_cast<const WeaponBaseS*>(&c), kWeapon);
    is(dynamic_cast<const BossS*>(&c), kBoss);
    is(dynamic_cast<const eng::BoxCollider*>(&c), kBox);
    is(dynamic_cast<const eng::CircleCollider*>(&c), kCircle);
    is(dynamic_cast<const eng::PolygonCollider*>(&c), kPolygon);
    is(dynamic_cast<const WeaponBlastBallS*>(&c), kBlastBall);
    is(dynamic_cast<const BossWpnLaserAngleS*>(&c), kLaserSweep);
    known.emplace(type, kinds);
    return kinds;
}

// Every kind among the object's components.
unsigned KindsOf(const Object& o) {
    unsigned kinds = 0;
    for (const auto& c : o.Components()) kinds |= KindsOf(*c);
    return kinds;
}

// The object's first component of kind `kind` (a T), the one Object::Get<T> gives.
template <class T>
T* Find(const Object& o, unsigned kind) {
    for (const auto& c : o.Components())
        if (KindsOf(*c) & kind) return static_cast<T*>(c.get());
    return nullptr;
}

float Scale2(const Object& o) {
    const Vec3 s = o.LossyScale();
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace

void Autopilot::Enable(eng::Scene& scene, bool on) {
    Autopilot* pilot = Of(scene);
    if (!pilot) pilot = scene.CreateObject("Autopilot")->AddComponent<Autopilot>();
    pilot->SetOn(on);
    eng::Log::Write(std::string("autopilot ") + (on ? "on" : "off"));
}

Autopilot* Autopilot::Of(const eng::Scene& scene) {
    for (const auto& o : scene.Objects())
        if (auto* pilot = o->Get<Autopilot>(); pilot && !o->IsDestroying()) return pilot;
    return nullptr;
}

void Autopilot::SetOn(bool on) {
    on_ = on;
    if (!on) Lift();
}

void Autopilot::OnDestroy() {
    Lift();
}

void Autopilot::Lift() {
    if (!fingerDown_) return;
    eng::Input::TouchUp(kFinger);
    fingerDown_ = false;
}

void Autopilot::Update() {
    GameS* game = GameS::Instance();
    PlayerS* player = PlayerS::Instance();
    if (!on_ || !game || !game->IsInGame || !player) {
        Lift();
        return;
    }
    if (player->IsDead()) {
        Lift();
        OnDeathPanel();
        return;
    }
    pressedThisDeath_ = false;
    deadFor_ = 0;
    if (game->IsPaused) {  // the menu is open: the player has left the game for now
        Lift();
        return;
    }
    Steer();
}

void Autopilot::OnDeathPanel() {
    deadFor_ += eng::Time::DeltaTime();
    if (pressedThisDeath_ && deadFor_ < kPressAgainAfter) return;
    UIScript* ui = UIScript::Instance();
    if (!ui || !ui->PanelOnDead || !ui->PanelOnDead->ActiveInHierarchy()) return;
    pressedThisDeath_ = true;
    deadFor_ = 0;
    // The video brings the ship back where it died; without one on offer, restart.
    if (eng::UiLookup::Press(GetScene(), "btnLevelContinue") == eng::UiLookup::Outcome::Done) {
        ++continues_;
        return;
    }
    if (eng::UiLookup::Press(GetScene(), "btnLevelRestart") == eng::UiLookup::Outcome::Done)
        ++restarts_;
}

Vec2 Autopilot::VelocityOf(Object& o, Vec2 guess) {
    const Vec3 now = o.Position();
    Vec2 v = guess;
    auto it = seen_.find(&o);
    const float dt = eng::Time::DeltaTime();
    if (it != seen_.end() && it->second.object.get() == &o && dt > 0) {
        v = (now - it->second.position).xy() / dt;
        if (v.Length() > 300.0f) v = {};  // moved by code, not flying
    }
    seenNext_.insert_or_assign(&o, Seen{eng::Ref<Object>(&o), now});
    return v;
}

// Closer than this a threat counts, if only a little (world units).
constexpr float kNear = 6.0f;
// What the cheap distance test adds for rounding, so it never passes over a threat that counts.
constexpr float kRounding = 0.01f;

// A new shot has not moved yet: its flight as its kind will move it (speed along its
// vector in its own frame, on top of a moving root's).
static Vec2 ExpectedFlight(const Object& o) {
    Vec2 v;
    for (const Object* a = &o; a; a = a->Parent()) {
        auto* w = Find<WeaponBaseS>(*a, kWeapon);
        if (!w) break;
        if (a == &o || (KindsOf(*a) & kBlastBall))
            v += (a->Rotation() * Vec3(w->AmmoVector() * float(w->AmmoSpeed()))).xy();
    }
    return v;
}

void Autopilot::AddThreat(Object& o, bool moving) {
    const unsigned kinds = KindsOf(o);
    if (!(kinds & (kBox | kCircle | kPolygon)))
        return;  // an object of that name that cannot be touched (a root, a glow)
    const Vec2 velocity =
        moving ? VelocityOf(o, (kinds & kWeapon) ? ExpectedFlight(o) : Vec2{}) : Vec2{};
    const float turn = o.Rotation().AngleZ() * eng::kDegToRad;
    if (auto* box = Find<eng::BoxCollider>(o, kBox)) {
        const Vec3 s = o.LossyScale();
        Threat t;
        t.box = true;
        t.centre = o.TransformPoint(Vec3(box->Offset())).xy();
        t.half = {box->Size().x * std::fabs(s.x) * 0.5f, box->Size().y * std::fabs(s.y) * 0.5f};
        t.angle = turn + box->Angle() * eng::kDegToRad;
        t.velocity = velocity;
        t.slow = Classify(o).kind == ContactClass::Wall;
        threats_.push_back(t);

        // The boss's sweeping laser turns about its root: it will be everywhere between
        // here and the end of its sweep.
        Object* root = o.Parent();
        auto* sweep = root ? Find<BossWpnLaserAngleS>(*root, kLaserSweep) : nullptr;
        if (sweep) {
            // Where it is now and where it will be in the rest of its sweep, each for
            // the time it is there.
            const float start = BossWpnLaserAngleS::GetStartRotation(sweep->MoveToRight).AngleZ();
            const float now = root->Rotation().AngleZ();
            const float end = sweep->EndAngle().AngleZ();
            const float total = std::fabs(std::remainder(end - start, 360.0f));
            const float delta = std::remainder(end - now, 360.0f);
            const float left = total > 1e-3f ? std::fabs(delta) / total : 0.0f;
            const float remaining = sweep->Speed() > 0 ? left / sweep->Speed() : 0.0f;
            const Vec3 pivot = root->Position();
            const Vec3 arm = Vec3(t.centre) - Vec3{pivot.x, pivot.y, 0};
            const float step = remaining / 6.0f;
            threats_.back().velocity = {};
            threats_.back().until = step + 0.1f;
            for (int k = 1; k <= 6; ++k) {
                const float f = float(k) / 6.0f;
                Threat s2 = t;
                s2.centre = (pivot + eng::Quat::AboutZ(delta * f) * arm).xy();
                s2.angle = t.angle + delta * f * eng::kDegToRad;
                s2.velocity = {};
                s2.from = step * float(k) - step - 0.1f;
                s2.until = step * float(k) + step + 0.1f;
                threats_.push_back(s2);
            }
        }
        return;
    }
    float radius = 0;
    Vec2 offset;
    if (auto* circle = Find<eng::CircleCollider>(o, kCircle)) {
        radius = circle->Radius();
        offset = circle->Offset();
    } else if (auto* poly = Find<eng::PolygonCollider>(o, kPolygon)) {
        for (const Vec2& p : poly->Points()) radius = std::max(radius, p.Length());
        offset = poly->Offset();
    } else {
        return;
    }
    Threat t;
    t.centre = o.TransformPoint(Vec3(offset)).xy();
    t.half = {radius * Scale2(o), 0};
    t.velocity = velocity;
    threats_.push_back(t);
}

void Autopilot::GatherThreats() {
    threats_.clear();
    loot_.clear();
    gaps_.clear();
    for (const auto& owned : GetScene().Objects()) {
        Object& o = *owned;
        if (o.IsDestroying() || !o.ActiveInHierarchy()) continue;
        const unsigned kinds = KindsOf(o);
        if (kinds & kWallDouble) gaps_.push_back(o.Position().x);
        if (kinds & kLoot) {
            loot_.push_back(o.Position().xy() + VelocityOf(o) * 0.25f);
            continue;
        }
        if (auto* w = (kinds & kWeapon) ? Find<WeaponBaseS>(o, kWeapon) : nullptr) {
            if (w->OwnerType == WeaponBaseS::OwnerTypes::Enemy) AddThreat(o, true);
            continue;
        }
        if (Classify(o).hurtsShip) AddThreat(o, true);
    }
    Settle();
}

void Autopilot::Settle() {
    for (Threat& t : threats_) {
        if (!t.box) {
            t.reach = t.half.x;
            continue;
        }
        t.cosTurn = std::cos(-t.angle);
        t.sinTurn = std::sin(-t.angle);
        t.reach = t.half.Length();
    }
    near_.clear();
    for (const float time : kHorizon)
        for (const Threat& t : threats_) {
            const Vec2 c = t.centre + t.velocity * time;
            const float r = t.reach + kShipRadius + kMargin + kNear + kRounding;
            const bool there = time >= t.from && time <= t.until;
            near_.push_back({c.x, c.y, there ? r * r : -1.0f});
        }
}

bool Autopilot::Beyond(const Threat& t, Vec2 p, float time, float beyond) {
    // No point of the outline is farther from the centre than `reach`, so the clearance is
    // at least the distance to the centre less that.
    const Vec2 d = p - (t.centre + t.velocity * time);
    const float r = t.reach + kShipRadius + kMargin + beyond + kRounding;
    return d.x * d.x + d.y * d.y > r * r;
}

float Autopilot::Clearance(const Threat& t, Vec2 p, float time) const {
    const Vec2 c = t.centre + t.velocity * time;
    const float d =
        t.box ? BoxDistance(p, c, t.half, t.cosTurn, t.sinTurn) : (p - c).Length() - t.half.x;
    return d - kShipRadius - kMargin;
}

void Autopilot::Narrow(Vec2 lo, Vec2 hi) {
    // A threat whose near circle misses the box by a margin is farther than that from every
    // point in it, so the test in Danger would pass it over for each of them.
    constexpr float kMarginOfBox = 0.5f;
    const size_t n = threats_.size();
    reaching_.clear();
    reachingStart_.assign(1, 0);
    for (size_t h = 0; h < std::size(kHorizon); ++h) {
        for (size_t i = 0; i < n; ++i) {
            const Reach& r = near_[h * n + i];
            if (r.squared < 0) continue;
            const float dx = std::max({lo.x - r.x, r.x - hi.x, 0.0f});
            const float dy = std::max({lo.y - r.y, r.y - hi.y, 0.0f});
            const float reach = std::sqrt(r.squared) + kMarginOfBox;
            if (dx * dx + dy * dy <= reach * reach) reaching_.push_back(uint32_t(i));
        }
        reachingStart_.push_back(reaching_.size());
    }
}

float Autopilot::Danger(Vec2 from, Vec2 to) const {
    const float travel = (to - from).Length() / kShipSpeed;
    float danger = 0;
    for (size_t h = 0; h < std::size(kHorizon); ++h) {
        const float time = kHorizon[h];
        const float f = travel > 1e-4f ? std::min(1.0f, time / travel) : 1.0f;
        const Vec2 p = from + (to - from) * f;
        const Reach* reach = near_.data() + h * threats_.size();
        for (size_t k = reachingStart_[h]; k < reachingStart_[h + 1]; ++k) {
            const size_t i = reaching_[k];
            const float dx = p.x - reach[i].x, dy = p.y - reach[i].y;
            if (dx * dx + dy * dy > reach[i].squared) continue;
            const Threat& t = threats_[i];
            if (time < t.from || time > t.until) continue;
            const float clear = Clearance(t, p, time);
            if (clear < 0)
                danger += kHorizonWeight[h] * (600.0f - 80.0f * clear);
            else if (clear < kNear)
                danger += kHorizonWeight[h] * 30.0f * std::exp(-clear / 1.2f);
        }
    }
    for (size_t h = 0; h < std::size(kWallHorizon); ++h)
        for (const Threat& t : threats_) {
            if (!t.slow || Beyond(t, to, kWallHorizon[h], 0.0f)) continue;
            const float clear = Clearance(t, to, kWallHorizon[h]);
            if (clear < 0) danger += kWallHorizonWeight[h] * (600.0f - 80.0f * clear);
        }
    return danger;
}

void Autopilot::Steer() {
    GameS& game = *GameS::Instance();
    PlayerS& player = *PlayerS::Instance();
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return;
    GatherThreats();
    const Vec2 ship = player.GetObject().Position().xy();

    // Something to shoot at: the boss, else the lowest enemy ship still above the ship,
    // else a rock; aimed ahead of where it is going.
    bool aim = false;
    float aimX = 0;
    float lowest = 1e9f;
    for (const auto& owned : GetScene().Objects()) {
        Object& o = *owned;
        if (o.IsDestroying() || !o.ActiveInHierarchy()) continue;
        const bool boss = (KindsOf(o) & kBoss) != 0;
        const bool target = boss || (o.Parent() == nullptr && Classify(o).aimedAt);
        if (!target) continue;
        const Vec3 p = o.Position();
        const Vec2 v = VelocityOf(o);
        if (p.y < ship.y + 4 || p.y > game.GameMaxY()) continue;
        const float rank = boss ? -1e8f : p.y;
        if (rank < lowest) {
            lowest = rank;
            aimX = p.x + v.x * (p.y - ship.y) / kShotSpeed;
            aim = true;
        }
    }
    // This frame's positions are the next frame's "before".
    seen_.swap(seenNext_);
    seenNext_.clear();

    const float minX = game.GameMinX() + 2.5f, maxX = game.GameMaxX() - 2.5f;
    auto clampPoint = [&](Vec2 p) {
        return Vec2{std::clamp(p.x, minX, maxX), std::clamp(p.y, kLowestY, kHighestY)};
    };
    std::vector<Vec2> candidates;
    candidates.push_back(clampPoint(ship));
    candidates.push_back(clampPoint(goal_.xy()));
    for (float dx :
         {-16.0f, -11.0f, -7.0f, -4.5f, -2.5f, -1.2f, 0.0f, 1.2f, 2.5f, 4.5f, 7.0f, 11.0f, 16.0f})
        for (float dy : {-7.0f, -3.5f, 0.0f, 3.5f, 7.0f})
            candidates.push_back(clampPoint(ship + Vec2{dx, dy}));
    for (float x = minX; x <= maxX; x += 2.0f) candidates.push_back(clampPoint({x, ship.y}));
    if (aim) candidates.push_back(clampPoint({aimX, ship.y}));
    for (float gap : gaps_)
        for (float dy : {-4.0f, 0.0f, 4.0f}) candidates.push_back(clampPoint({gap, ship.y + dy}));
    for (const Vec2& l : loot_) candidates.push_back(clampPoint(l));

    // Every point Danger looks at lies between the ship and a candidate.
    Vec2 lo = ship, hi = ship;
    for (const Vec2& c : candidates) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    Narrow(lo, hi);

    Vec2 best = candidates.front();
    float bestScore = 1e30f;
    for (const Vec2& c : candidates) {
        float score = Danger(ship, c);
        if (aim) score += 0.35f * std::min(std::fabs(c.x - aimX), 20.0f);
        score += 0.08f * std::fabs(c.y - kHomeY);
        score += 0.02f * (c - goal_.xy()).Length();
        for (const Vec2& l : loot_)
            if (l.y < ship.y + 30) score -= 14.0f * std::exp(-(c - l).Length() / 4.0f);
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    goal_ = Vec3(best);

    const Vec3 finger = camera->WorldToScreen({best.x, best.y - kFingerOffset, 0});
    if (!fingerDown_) {
        eng::Input::TouchDown(kFinger, finger.xy());
        fingerDown_ = true;
    } else {
        eng::Input::TouchMove(kFinger, finger.xy());
    }
}

void RegisterAutopilot() {
    OptionRegistry::Register(
        {"autopilot", "", "the autopilot flies the ship from the start", nullptr,
         [](Harness& h, const std::string&) { Autopilot::Enable(h.GetScene(), true); }});
    ScriptVerbs::Register(
        "autopilot",
        [](const ScriptVerbs::Args& a) -> std::string {
            return a.size() == 1 && (a[0] == "on" || a[0] == "off") ? ""
                                                                    : "expected 'autopilot on|off'";
        },
        [](Harness& h, const ScriptVerbs::Args& a) {
            Autopilot::Enable(h.GetScene(), a[0] == "on");
        });
}

}  // namespace app
