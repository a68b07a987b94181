/*
 * Runs a particle emitter: Play, Pause and Stop set the state, and Update advances it by the frame
 * time through Simulate. A step first ages and moves the living particles, then emits new ones
 * from bursts and the steady rate, and finally checks whether a finished cycle has run empty. New
 * particles pass through EmitOne, which gives them an age, so those born partway through a step
 * are already moved along. The emission paths stop at main.maxParticles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Accepts the bounds in either order; equal bounds return at once without using up a random
// number.
float Draw(RandomSource& rng, ParticleSystem::Range r) {
    return r.min == r.max ? r.min : rng.Range(std::min(r.min, r.max), std::max(r.min, r.max));
}

// A unit vector uniform on the sphere.
Vec3 RandomDirection3(RandomSource& rng) {
    // Equal slices of z cover equal areas of a sphere, so a uniform z with a uniform angle favours
    // no direction. The max below keeps rounding from giving sqrt a negative value.
    float z = rng.Range(-1.0f, 1.0f);
    float a = rng.Range(0.0f, 2.0f * kPi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// Where a particle starts and which way it flies, in the emitter's own space.
void ShapeStart(RandomSource& rng, const ParticleSystem::ShapeModule& s, Vec3& pos, Vec3& dir) {
    using Shape = ParticleSystem::Shape;
    pos = {};
    dir = {0, 1, 0};
    if (!s.enabled) return;
    switch (s.shape) {
        case Shape::Cone: {
            float u = rng.Range(-1.0f, 1.0f);
            pos = {u * s.radius, 0, 0};
            // Particles from the rim fly out at the full angle, as from the mantle of a cone.
            float a = (u * 0.5f + rng.Range(-0.5f, 0.5f)) * s.angle * kDegToRad;
            dir = {-std::sin(a), std::cos(a), 0};
            break;
        }
        case Shape::Circle: {
            float a = rng.Range(0.0f, 2.0f * kPi);
            // The square root evens out the density, since area grows with the radius squared: a
            // draw of 0.25 lands at half the radius, inside which lies a quarter of the disc. The
            // sphere uses the cube root likewise.
            float r = s.radius * std::sqrt(rng.Value());
            dir = {std::cos(a), std::sin(a), 0};
            pos = dir * r;
            break;
        }
        case Shape::Sphere: {
            dir = RandomDirection3(rng);
            pos = dir * (s.radius * std::cbrt(rng.Value()));
            break;
        }
        case Shape::Box:
            pos = {rng.Range(-0.5f, 0.5f) * s.boxSize.x, rng.Range(-0.5f, 0.5f) * s.boxSize.y,
                   rng.Range(-0.5f, 0.5f) * s.boxSize.z};
            break;
        case Shape::Edge:
            pos = {rng.Range(-1.0f, 1.0f) * s.radius, 0, 0};
            break;
    }
}

// Averages x and y without their signs, so a mirrored scale of (-2, 4) gives 3 rather than a wrong
// or negative size; z plays no part.
float MeanScale(Vec3 s) {
    return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
}

}  // namespace

void ParticleSystem::Play() {
    awakeChecked_ = true;
    // Resumes where the pause struck, keeping time and carry. A system paused while stopped falls
    // through and starts a fresh cycle.
    if (state_ == State::Paused && pausedWhilePlaying_) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    prewarmPending_ = true;
    hasLastEmitterPos_ = false;
}

void ParticleSystem::Pause() {
    awakeChecked_ = true;
    if (state_ == State::Paused) return;
    pausedWhilePlaying_ = state_ == State::Playing;
    state_ = State::Paused;
}

// Without `clear` the living particles stay and Simulate goes on ageing them. As the state is no
// longer Playing, the stop action does not run.
void ParticleSystem::Stop(bool clear) {
    awakeChecked_ = true;
    state_ = State::Stopped;
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Update() {
    // Play, Pause and Stop also set this flag, so a call made before the first Update wins over
    // playOnAwake.
    if (!awakeChecked_) {
        awakeChecked_ = true;
        if (!main.playOnAwake) {
            state_ = State::Stopped;
            emitting_ = false;
        }
    }
    Simulate(Time::DeltaTime());
}

// Looks at neither the state nor the cycle, so it works on a stopped system too.
void ParticleSystem::Emit(int count) {
    RandomSource& rng = Random::Vfx();
    const Object& o = GetObject();
    Vec3 p = o.Position();
    Quat r = o.Rotation();
    Vec3 s = o.LossyScale();
    for (int i = 0; i < count && int(particles_.size()) < main.maxParticles; ++i)
        EmitOne(rng, p, r, s, 0.0f);
}

void ParticleSystem::EmitOne(RandomSource& rng, Vec3 emitterPos, Quat emitterRot, Vec3 scale,
                             float age) {
    Particle p;
    p.lifetime = Draw(rng, main.startLifetime);
    float speed = Draw(rng, main.startSpeed);
    p.size = Draw(rng, main.startSize);
    p.rotation = Draw(rng, main.startRotation);
    p.color = main.startColor;
    Vec3 pos, dir;
    ShapeStart(rng, shape, pos, dir);
    // Tested after the random draws, so a particle too old to appear uses up the same random
    // numbers as one that does.
    if (p.lifetime <= age) return;
    if (main.simulationSpace == Space::World) {
        p.position = emitterPos + emitterRot * pos.Scaled(scale);
        p.velocity = emitterRot * (dir * speed).Scaled(scale);
        // Only world-space particles take on the emitter's scale here; local ones keep unscaled
        // positions, speeds and sizes.
        p.size *= MeanScale(scale);
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.age = age;
    p.position += p.velocity * age;
    particles_.push_back(p);
}

// Emits `count` particles spread evenly over the last dt seconds; in world space they
// start along the emitter's path during that time, so a moving emitter leaves a trail.
void ParticleSystem::EmitMany(int count, float dt) {
    if (count <= 0) return;
    RandomSource& rng = Random::Vfx();
    const Object& o = GetObject();
    Vec3 now = o.Position();
    Vec3 before = hasLastEmitterPos_ ? lastEmitterPos_ : now;
    Quat r = o.Rotation();
    Vec3 s = o.LossyScale();
    for (int i = 0; i < count && int(particles_.size()) < main.maxParticles; ++i) {
        // Each particle sits in the middle of its share of the step: 4 particles over 0.1 s get f
        // = 0.125, 0.375, 0.625, 0.875 and ages 0.0875, 0.0625, 0.0375, 0.0125.
        float f = (float(i) + 0.5f) / float(count);  // 0 oldest .. 1 newest
        EmitOne(rng, Lerp(before, now, f), r, s, (1.0f - f) * dt);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!enabled || state_ == State::Paused || dt < 0) return;
    if (state_ == State::Playing && prewarmPending_) {
        // Cleared before the loop below, because the nested Simulate calls would otherwise prewarm
        // again without end.
        prewarmPending_ = false;
        if (main.prewarm && main.looping && main.duration > 0) {
            // At most 300 steps, however long the cycle.
            const float step = std::max(1.0f / 30.0f, main.duration / 300.0f);
            hasLastEmitterPos_ = false;
            for (float t = 0; t < main.duration; t += step) Simulate(step);
        }
    }

    // Age and move the living.
    // The living stay in order, moved down over the dead; one that has not moved is not
    // copied onto itself, and without drag the speed is left as it is (times 1).
    const bool drag = main.drag > 0;
    // Exponential decay makes the speed independent of the step length: two half steps multiply to
    // the same factor as a whole one.
    const float keep = drag ? std::exp(-main.drag * dt) : 1.0f;
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.position += p.velocity * dt;
        if (drag) p.velocity = p.velocity * keep;
        if (alive != i) particles_[alive] = p;
        ++alive;
    }
    particles_.resize(alive);

    // Emit by the cycle.
    if (state_ == State::Playing && emitting_ && emission.enabled) {
        // The floor keeps the fmod below from dividing by zero.
        const float duration = std::max(main.duration, 1e-3f);
        float t0 = time_;
        float t1 = time_ + dt;
        for (const Burst& b : emission.bursts) {
            // The window includes t0 but not t1, so a burst on the boundary between two steps
            // fires once. A one-shot cycle has no next step, so its closing step also takes bursts
            // timed at the end or later; the max below keeps their age from going negative.
            bool last = !main.looping && t1 >= duration && b.time >= duration;
            if (b.time >= t0 && (b.time < t1 || last)) {
                Object& o = GetObject();
                RandomSource& rng = Random::Vfx();
                for (int i = 0; i < b.count && int(particles_.size()) < main.maxParticles; ++i)
                    EmitOne(rng, o.Position(), o.Rotation(), o.LossyScale(),
                            std::max(0.0f, t1 - b.time));
            }
        }
        if (t1 >= duration) {
            if (main.looping) {
                // Wraps into the next cycle: with a duration of 2, time 1.95 and dt 0.1, t1
                // becomes 0.05, and bursts before 0.05 fire now because the next step starts
                // there.
                t1 = std::fmod(t1 - duration, duration);
                for (const Burst& b : emission.bursts)
                    if (b.time < t1) {
                        Object& o = GetObject();
                        for (int i = 0; i < b.count && int(particles_.size()) < main.maxParticles;
                             ++i)
                            EmitOne(Random::Vfx(), o.Position(), o.Rotation(), o.LossyScale(),
                                    t1 - b.time);
                    }
            } else {
                // The rate runs to the end of the cycle only.
                dt -= t1 - duration;
                t1 = duration;
                emitting_ = false;
            }
        }
        // Carries the fraction over between steps: 10 per second at 1/60 s adds about 0.17 a step,
        // so roughly every sixth step emits one.
        rateCarry_ += std::max(0.0f, emission.rateOverTime) * std::max(0.0f, dt);
        int n = int(rateCarry_);
        rateCarry_ -= float(n);
        EmitMany(n, dt);
        time_ = t1;
    } else if (state_ == State::Playing && emitting_) {
        // The clock runs on with emission disabled, so a one-shot system can still reach its end.
        time_ += dt;
        if (!main.looping && time_ >= main.duration) emitting_ = false;
        if (main.looping && main.duration > 0) time_ = std::fmod(time_, main.duration);
    }
    lastEmitterPos_ = GetObject().Position();
    hasLastEmitterPos_ = true;

    // Waits for the last particle to die, so the stop action does not cut off visible ones.
    if (state_ == State::Playing && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
    // Set before the action, so the system is already stopped when its object is deactivated or
    // destroyed.
    state_ = State::Stopped;
    switch (main.stopAction) {
        case StopAction::None:
            break;
        case StopAction::Disable:
            GetObject().SetActive(false);
            break;
        case StopAction::Destroy:
            Destroy(&GetObject());
            break;
    }
}

}  // namespace eng
