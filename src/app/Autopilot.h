#pragma once
// The autopilot: flies the player's ship the way a player would, so that long headless
// runs go deep into the game by themselves.
//
//   --autopilot                 on from the start of the run
//   script verb:  autopilot on|off
//
// It steers only through the pointer input a player gives: one finger (id kFinger) held
// on the lower part of the screen, 7 units below where it wants the ship (the ship
// follows the finger from there). Every frame it reads the scene (enemy shots, enemy
// ships, rocks, walls, the boss and its laser, loot), predicts where each will be over
// the next 0.7 s from how it moved in the last frame, and picks among some hundred
// places the ship could fly to the one that stays clear of everything, lines up under
// the enemy to shoot, and takes loot on the way. It never changes a game rule.
//
// On the death panel it presses the video continue (the advertising stand-in plays its
// video to the end and rewards it; with no video on offer it presses restart). In the
// menu, while paused, or with no ship, it lifts its finger and does nothing.
//
// The autopilot is a component on its own scene object ("Autopilot"); its per-frame step
// comes before the ship's (it is made before any game starts), so the ship follows this
// frame's finger. Main thread only.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace app {

class Autopilot : public eng::Component {
public:
    // The finger id the autopilot steers with.
    static constexpr int64_t kFinger = 9001;

    // Turns the scene's autopilot on (making it on first use) or off.
    static void Enable(eng::Scene& scene, bool on);
    // The scene's autopilot, or null.
    static Autopilot* Of(const eng::Scene& scene);

    bool IsOn() const { return on_; }
    void SetOn(bool on);

    // What it did, for logs and tests.
    int ContinuesPressed() const { return continues_; }
    int RestartsPressed() const { return restarts_; }
    // Where it wants the ship now (world units).
    eng::Vec3 Goal() const { return goal_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Threat {
        eng::Vec2 centre;
        eng::Vec2 velocity;  // units per second
        eng::Vec2 half;      // box half size, or (radius, 0) for a circle
        float angle = 0;     // box turn, radians
        // Made once a frame from the above (see Settle): the cosine and sine of -angle, and
        // the farthest the outline reaches from the centre.
        float cosTurn = 1, sinTurn = 0, reach = 0;
        bool box = false;
        bool slow = false;  // a wall: looked at further ahead, since it blocks wide
        float from = 0;     // seconds from now during which it is there
        float until = 1e9f;
    };
    struct Seen {
        eng::Ref<eng::Object> object;
        eng::Vec3 position;
    };

    void Steer();
    void OnDeathPanel();
    void Lift();
    void GatherThreats();
    void AddThreat(eng::Object& o, bool moving);
    // Units per second from the last frame; `guess` when the object is new.
    eng::Vec2 VelocityOf(eng::Object& o, eng::Vec2 guess = {});
    float Danger(eng::Vec2 from, eng::Vec2 to) const;
    float Clearance(const Threat& t, eng::Vec2 p, float time) const;
    // True when `p` is surely more than `beyond` clear of the threat at `time`: Clearance
    // would say so too, for a few operations instead of a box's distance.
    static bool Beyond(const Threat& t, eng::Vec2 p, float time, float beyond);
    // Fills each threat's cosTurn, sinTurn and reach, and near_.
    void Settle();

    bool on_ = true;
    bool fingerDown_ = false;
    bool pressedThisDeath_ = false;
    float deadFor_ = 0;
    int continues_ = 0;
    int restarts_ = 0;
    eng::Vec3 goal_;
    std::vector<Threat> threats_;
    // Per time ahead (kHorizon), per threat: where it is then and the square of the distance
    // beyond which it does not count (see Beyond), so that most threats are passed over for
    // a few operations. Negative when the threat is not there at that time.
    struct Reach {
        float x, y, squared;
    };
    std::vector<Reach> near_;
    // Per time ahead, the threats (ascending) that can reach any point the ship may be
    // looked at this frame (see Narrow): the others would be passed over for every one.
    std::vector<uint32_t> reaching_;
    std::vector<size_t> reachingStart_;  // per time ahead, where its threats begin; one more
    // Keeps in reaching_ the threats that come near the box from `lo` to `hi` at each time.
    void Narrow(eng::Vec2 lo, eng::Vec2 hi);
    std::vector<eng::Vec2> loot_;
    std::vector<float> gaps_;  // x of the middle of each double wall's gap
    std::unordered_map<const eng::Object*, Seen> seen_;
    std::unordered_map<const eng::Object*, Seen> seenNext_;
};

// Registers --autopilot and the script verb `autopilot on|off` (from RegisterExtensions).
void RegisterAutopilot();

}  // namespace app
