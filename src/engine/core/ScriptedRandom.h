#pragma once
// The scripted random source that tests install as the game's: each draw the code makes
// takes the next scripted draw, which says what kind of draw it must be, its range and
// the value to give ("the model draw, an integer in 0..99, is 88"):
//
//     using D = eng::ScriptedDraw;
//     random.Expect({D::Int(0, 100, 88, "model"), D::Value(0.9, "loot")});
//
// A draw of another kind or range than the one scripted (the code asked for 0..98
// where the test expects 0..99, or a float where it expects an integer) is reported
// through the mismatch handler (tests make it a failure) and still gives the scripted
// value. When the script is used up, draws come from a seeded fallback source.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/Random.h"

namespace eng {

struct ScriptedDraw {
    enum class Kind { Value, Int, Float };

    Kind kind = Kind::Value;
    double min = 0, max = 1;  // Int: [min, max); Float and Value: [min, max]
    double value = 0;         // an integer draw gives it truncated
    const char* name = "";    // what the draw is for, in messages

    // A plain draw, a float in 0..1.
    static ScriptedDraw Value(double value, const char* name = "");
    // An integer in [min, maxExclusive), as Random::Range(int, int) takes it.
    static ScriptedDraw Int(int min, int maxExclusive, double value, const char* name = "");
    // A float in [min, max].
    static ScriptedDraw Float(float min, float max, double value, const char* name = "");

    // "an integer in [0, 100) \"model\"".
    std::string Describe() const;
};

class ScriptedRandom : public RandomSource {
public:
    using MismatchHandler = std::function<void(const std::string& message)>;

    explicit ScriptedRandom(uint64_t fallbackSeed = 1) : fallback_(fallbackSeed) {}

    void Expect(const ScriptedDraw& draw) { draws_.push_back(draw); }
    void Expect(std::initializer_list<ScriptedDraw> draws) { draws_.insert(draws_.end(), draws); }
    size_t Remaining() const { return draws_.size(); }
    // Draws made since creation, scripted or not.
    int Draws() const { return count_; }
    // Called with a message for each draw that does not match its script; without one,
    // the process-wide default is called (a test program makes it fail the test), and
    // without that the message goes to the log.
    void OnMismatch(MismatchHandler handler) { onMismatch_ = std::move(handler); }
    static void SetDefaultMismatchHandler(MismatchHandler handler);

    float Value() override;
    int Range(int min, int maxExclusive) override;
    float Range(float min, float max) override;

private:
    // The next scripted draw if there is one, checked against what the code asked for.
    bool Next(const ScriptedDraw& asked, double& out);

    std::deque<ScriptedDraw> draws_;
    SeededRandom fallback_;
    MismatchHandler onMismatch_;
    int count_ = 0;
};

}  // namespace eng
