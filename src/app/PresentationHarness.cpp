#include "app/PresentationHarness.h"

#include <string>

#include "app/Harness.h"
#include "app/OptionRegistry.h"
#include "app/ScriptVerbs.h"
#include "engine/core/Log.h"
#include "engine/ui/UiLookup.h"

namespace app {
namespace {

// A control that is missing or refuses is a fault of the script: it is logged and
// the run ends with exit code 1, so an automated check notices.
void Report(Harness& h, const std::string& what, eng::UiLookup::Outcome outcome) {
    if (outcome == eng::UiLookup::Outcome::Done) return;
    eng::Log::Error(what + ": " + eng::UiLookup::OutcomeName(outcome));
    h.SetExitCode(1);
}

std::string OneArgument(const ScriptVerbs::Args& a, const char* expected) {
    return a.size() == 1 ? "" : std::string("expected ") + expected;
}

}  // namespace

void RegisterPresentationHarness() {
    ScriptVerbs::Register(
        "press", [](const ScriptVerbs::Args& a) { return OneArgument(a, "a control's name"); },
        [](Harness& h, const ScriptVerbs::Args& a) {
            Report(h, "press " + a[0], eng::UiLookup::Press(h.GetScene(), a[0]));
        });

    ScriptVerbs::Register(
        "slider",
        [](const ScriptVerbs::Args& a) -> std::string {
            float v;
            if (a.size() != 2 || !ScriptVerbs::ToFloat(a[1], v)) return "expected NAME VALUE";
            return v >= 0 && v <= 1 ? "" : "the value must lie in 0..1";
        },
        [](Harness& h, const ScriptVerbs::Args& a) {
            float v = 0;
            ScriptVerbs::ToFloat(a[1], v);
            Report(h, "slider " + a[0], eng::UiLookup::SetSlider(h.GetScene(), a[0], v));
        });

    ScriptVerbs::Register(
        "toggle",
        [](const ScriptVerbs::Args& a) -> std::string {
            return a.size() == 2 && (a[1] == "on" || a[1] == "off") ? "" : "expected NAME on|off";
        },
        [](Harness& h, const ScriptVerbs::Args& a) {
            Report(h, "toggle " + a[0] + " " + a[1],
                   eng::UiLookup::SetToggle(h.GetScene(), a[0], a[1] == "on"));
        });

    ScriptVerbs::Register(
        "screenshot", [](const ScriptVerbs::Args& a) { return OneArgument(a, "a PNG file"); },
        [](Harness& h, const ScriptVerbs::Args& a) {
            if (!h.Screenshot(a[0])) h.SetExitCode(1);
        });

    OptionRegistry::Register({"screenshot", "FILE", "writes a PNG of the last frame to FILE",
                              nullptr, [](Harness& h, const std::string& path) {
                                  h.AtExit([path](Harness& harness) {
                                      if (!harness.Screenshot(path)) harness.SetExitCode(1);
                                  });
                              }});
}

}  // namespace app
