#pragma once
// A particle system: emits, moves and draws small glowing quads.
//
// Modules, all public and set by the content (or by game code at any time):
//   main               duration and looping of the emission cycle, start lifetime,
//                      speed, size and rotation (each a range drawn uniformly per
//                      particle), start colour, drag, the most particles alive at once,
//                      simulation space, and what happens when the system has finished.
//   emission           particles per second and bursts at times in the cycle.
//   shape              where particles start and which way they fly (see Shape).
//   sizeOverLifetime   a multiplier of the start size over t = age / lifetime.
//   colorOverLifetime  a gradient multiplied onto the start colour over t.
//   renderer           the sprite shape, additive or alpha blending, billboard or
//                      stretched along the velocity.
// There is no gravity. Particles emitted after a change of the start colour take the
// new colour; those already alive keep theirs.
//
// States. A new system plays (playOnAwake) from its first per-frame step. Play()
// starts a stopped system from the start of its cycle, or resumes a paused one.
// Pause() freezes everything: no emission, no motion, no ageing, until Play().
// Stop() ends the emission; the particles alive live out their lives (Stop(true)
// removes them at once). A non-looping system stops emitting after `duration` and,
// once its last particle has died, is stopped and applies `main.stopAction`.
// With `enabled` false the system neither simulates nor draws.
//
// The simulation is the system's own per-frame step, by Time::DeltaTime(); every
// random draw comes from the visual source Random::Vfx(), never the game's.
//
// Directions in local space: the cone, box and edge shapes emit along the object's
// up axis (+y), the nose direction of a ship; circle emits outwards in the xy-plane
// and sphere outwards in all three dimensions.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteShape.h"

namespace eng {

class RandomSource;

class ParticleSystem : public Renderer {
public:
    // A value drawn uniformly from min..max, both ends included.
    struct Range {
        float min = 0, max = 0;
        constexpr Range() = default;
        constexpr Range(float v) : min(v), max(v) {}
        constexpr Range(float lo, float hi) : min(lo), max(hi) {}
    };
    struct Burst {
        float time = 0;  // seconds into the cycle, 0..duration
        int count = 10;
    };
    enum class Space { Local, World };
    enum class StopAction { None, Disable, Destroy };
    enum class Shape {
        Cone,    // from a segment of `radius` across x, fanning out by up to `angle` degrees
        Circle,  // from inside a disc of `radius`, outwards in the xy-plane
        Sphere,  // from inside a ball of `radius`, outwards in 3D
        Box,     // from inside a box of `boxSize` centred on the object, along +y
        Edge,    // from a segment of `radius` either side along x, along +y
    };
    enum class RenderMode { Billboard, Stretched };

    struct MainModule {
        float duration = 5.0f;  // seconds, > 0
        bool looping = true;
        bool prewarm = false;  // a looping system starts as if it had run a whole cycle
        bool playOnAwake = true;
        Range startLifetime{5.0f};  // seconds
        Range startSpeed{5.0f};     // world units per second
        Range startSize{1.0f};      // world units
        Range startRotation{0.0f};  // degrees, counter-clockwise (round shapes ignore it)
        Color startColor = Color::White();
        float drag = 0.0f;  // per second: speed falls by e^(−drag·t)
        int maxParticles = 1000;
        Space simulationSpace = Space::Local;
        StopAction stopAction = StopAction::None;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;  // off: every particle starts at the centre, along +y
        Shape shape = Shape::Cone;
        float angle = 25.0f;  // degrees, cone only
        float radius = 1.0f;  // world units
        Vec3 boxSize{1, 1, 1};
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        Curve size;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    };
    struct RendererModule {
        SpriteShape shape = SpriteShape::Glow;
        bool additive = true;
        RenderMode renderMode = RenderMode::Billboard;
        // Stretched: the quad is size + speed × lengthScale long along the velocity.
        float lengthScale = 0.05f;
    };

    struct Particle {
        Vec3 position;  // in the simulation space
        Vec3 velocity;  // world units per second, in the simulation space
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;  // degrees
        Color color;         // the start colour at emission
    };

    ParticleSystem() : Renderer(Kind::Particles) {}

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    RendererModule renderer;

    void Play();
    void Pause();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now (outside the cycle), if there is room.
    void Emit(int count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsEmitting() const { return state_ != State::Stopped && emitting_; }
    // Seconds into the current cycle.
    float CycleTime() const { return time_; }

    int ParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Advances the system by dt seconds (the per-frame step calls this with the frame time).
    void Simulate(float dt);

protected:
    void Update() override;

private:
    enum class State { Playing, Paused, Stopped };

    void EmitOne(RandomSource& rng, Vec3 emitterPos, Quat emitterRot, Vec3 scale, float age);
    void EmitMany(int count, float dt);
    void Finish();

    std::vector<Particle> particles_;
    State state_ = State::Playing;
    bool emitting_ = true;
    bool awakeChecked_ = false;
    bool prewarmPending_ = true;
    bool pausedWhilePlaying_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
    Vec3 lastEmitterPos_;
    bool hasLastEmitterPos_ = false;
};

}  // namespace eng
