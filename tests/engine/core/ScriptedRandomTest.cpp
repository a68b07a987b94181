// The scripted random source checks each draw's kind and range against the script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ScriptedRandom.h"

namespace eng {
namespace {

using D = ScriptedDraw;

// Each row scripts one draw and then makes the request that `asked` selects. `mismatch` says
// whether kind or range differ from the script, so 0..100 asked as 0..99 counts although 88 fits
// both.
struct Case {
    const char* what;
    ScriptedDraw scripted;
    int asked;  // 0: Value(), 1: Range(0, 100), 2: Range(0, 99), 3: Range(1.0f, 3.0f)
    bool mismatch;
};

TEST(ScriptedRandom, ADrawOfAnotherKindOrRangeIsReportedAndStillGivesTheScriptedValue) {
    const Case cases[] = {
        {"plain as plain", D::Value(0.25), 0, false},
        {"integer as scripted", D::Int(0, 100, 88), 1, false},
        {"the range changed from 0..99 to 0..98", D::Int(0, 100, 88), 2, true},
        {"float as scripted", D::Float(1, 3, 2.5), 3, false},
        {"an integer where a float was scripted", D::Float(1, 3, 2.5), 1, true},
        {"a plain draw where an integer was scripted", D::Int(0, 100, 88), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new source for each row keeps one row's unused script or reports from reaching the
        // next.
        ScriptedRandom random;
        std::vector<std::string> reports;
        random.OnMismatch([&](const std::string& m) { reports.push_back(m); });
        random.Expect(c.scripted);
        double got = 0;
        switch (c.asked) {
            case 0:
                got = random.Value();
                break;
            case 1:
                got = random.Range(0, 100);
                break;
            case 2:
                got = random.Range(0, 99);
                break;
            default:
                got = random.Range(1.0f, 3.0f);
                break;
        }
        // A wrong request gives exactly one report, a matching one none.
        EXPECT_EQ(reports.size(), c.mismatch ? 1u : 0u);
        const bool integer = c.asked == 1 || c.asked == 2;  // an integer draw truncates
        // The expected value comes from the script even on a mismatch: 2.5 asked for as an integer
        // gives 2, and 88 asked for as a plain draw stays 88.
        EXPECT_NEAR(got, integer ? int(c.scripted.value) : c.scripted.value, 1e-6);
    }
}

TEST(ScriptedRandom, TheMessageNamesBothDrawsAndTheScriptThenFallsBackToItsSeed) {
    // `same` has the same seed and takes no scripted draw. Equal results further down therefore
    // show that the scripted draw used up nothing of the fallback's sequence.
    ScriptedRandom random(3), same(3);
    std::string message;
    random.OnMismatch([&](const std::string& m) { message = m; });
    random.Expect(D::Int(0, 100, 5, "model"));
    random.Range(0, 99);
    EXPECT_NE(message.find("[0, 100) \"model\""), std::string::npos) << message;
    EXPECT_NE(message.find("[0, 99)"), std::string::npos) << message;
    // Once the script is used up, draws are the fallback's.
    EXPECT_EQ(random.Range(0, 1000), same.Range(0, 1000));
    // The count covers both the scripted draw and the fallback one.
    EXPECT_EQ(random.Draws(), 2);
}

}  // namespace
}  // namespace eng
