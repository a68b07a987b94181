// The game context: each game's state is its own, a scope makes a context current on
// its thread and gives the previous one back, and a context takes down what it made,
// latest first.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

std::vector<std::string>* g_taken = nullptr;  // where the probes below note their end

struct FirstProbe {
    ~FirstProbe() { g_taken->push_back("first"); }
};
struct SecondProbe {
    SecondProbe() { eng::Context::Current().Get<FirstProbe>(); }  // needs the first
    ~SecondProbe() { g_taken->push_back("second"); }
};
struct LateProbe {
    ~LateProbe() { g_taken->push_back("late"); }
};
// Reaches for another state of its context while it goes.
struct ReachingProbe {
    ~ReachingProbe() {
        eng::Context::Current().Get<LateProbe>();
        g_taken->push_back("reaching");
    }
};

TEST(Context, EachGameKeepsItsOwnClockAndRandomDraws) {
    eng::Context a, b;
    std::vector<float> drawsA, drawsB;
    {
        eng::Context::Scope in(a);
        eng::Random::Seed(11);
        eng::Time::BeginFrame(0.5f);
    }
    {
        eng::Context::Scope in(b);
        eng::Random::Seed(11);
        eng::Time::BeginFrame(0.25f);
        eng::Time::BeginFrame(0.25f);
    }
    // Interleaved draws: each context's sequence is what it would be alone.
    for (int i = 0; i < 4; ++i) {
        {
            eng::Context::Scope in(a);
            drawsA.push_back(eng::Random::Value());
        }
        eng::Context::Scope in(b);
        drawsB.push_back(eng::Random::Value());
    }
    EXPECT_EQ(drawsA, drawsB);
    eng::Context::Scope in(a);
    EXPECT_EQ(eng::Time::FrameCount(), 1);
    EXPECT_FLOAT_EQ(eng::Time::DeltaTime(), 0.5f);
}

TEST(Context, AScopeGivesThePreviousContextBackAndAThreadHasItsOwn) {
    eng::Context& outer = eng::Context::Current();
    eng::Context a, b;
    {
        eng::Context::Scope inA(a);
        EXPECT_EQ(&eng::Context::Current(), &a);
        {
            eng::Context::Scope inB(b);
            EXPECT_EQ(&eng::Context::Current(), &b);
        }
        EXPECT_EQ(&eng::Context::Current(), &a);
        eng::Context* seenThere = nullptr;
        std::thread([&seenThere] { seenThere = &eng::Context::Current(); }).join();
        EXPECT_NE(seenThere, &a);
        EXPECT_NE(seenThere, &outer);
    }
    EXPECT_EQ(&eng::Context::Current(), &outer);
}

TEST(Context, StatesGoLatestFirstAndOneMadeWhileGoingGoesToo) {
    std::vector<std::string> taken;
    g_taken = &taken;
    {
        eng::Context c;
        eng::Context::Scope in(c);
        c.Get<ReachingProbe>();
        c.Get<SecondProbe>();  // makes the first one before itself
        EXPECT_EQ(&c.Get<FirstProbe>(), &c.Get<FirstProbe>());
    }
    g_taken = nullptr;
    EXPECT_EQ(taken, (std::vector<std::string>{"second", "first", "reaching", "late"}));
}

}  // namespace
