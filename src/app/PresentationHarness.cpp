#include "app/PresentationHarness.h"

#include <string>

#include "app/Harness.h"
#include "app/OptionRegistry.h"
#include "app/ScriptVerbs.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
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

// The outcome of a player's touch on the control, or "covered".
template <class Action>
void Act(Harness& h, const std::string& what, const eng::Component* control, Action act) {
    // A person can tap only what is on top: a control under another panel (a modal card,
    // the advertising stand-in's page) is covered, and a tap on it reaches that panel.
    if (eng::UiLookup::IsCovered(h.GetScene(), control ? &control->GetObject() : nullptr)) {
        eng::Log::Write(what + ": covered");
        h.SetExitCode(1);
        return;
    }
    Report(h, what, act());
}

// Checks the count alone; `expected` completes the message, as in "expected a PNG file".
std::string OneArgument(const ScriptVerbs::Args& a, const char* expected) {
    return a.size() == 1 ? "" : std::string("expected ") + expected;
}

}  // namespace

void RegisterPresentationHarness() {
    ScriptVerbs::Register(
        "press", [](const ScriptVerbs::Args& a) { return OneArgument(a, "a control's name"); },
        [](Harness& h, const ScriptVerbs::Args& a) {
            const eng::Scene& scene = h.GetScene();
            Act(h, "press " + a[0], eng::UiLookup::FindButton(scene, a[0]),
                [&] { return eng::UiLookup::Press(scene, a[0]); });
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
            const eng::Scene& scene = h.GetScene();
            Act(h, "slider " + a[0], eng::UiLookup::FindSlider(scene, a[0]),
                [&] { return eng::UiLookup::SetSlider(scene, a[0], v); });
        });

    ScriptVerbs::Register(
        "toggle",
        [](const ScriptVerbs::Args& a) -> std::string {
            return a.size() == 2 && (a[1] == "on" || a[1] == "off") ? "" : "expected NAME on|off";
        },
        [](Harness& h, const ScriptVerbs::Args& a) {
            const eng::Scene& scene = h.GetScene();
            Act(h, "toggle " + a[0] + " " + a[1], eng::UiLookup::FindToggle(scene, a[0]),
                [&] { return eng::UiLookup::SetToggle(scene, a[0], a[1] == "on"); });
        });

    ScriptVerbs::Register(
        "screenshot", [](const ScriptVerbs::Args& a) { return OneArgument(a, "a PNG file"); },
        [](Harness& h, const ScriptVerbs::Args& a) {
            if (!h.Screenshot(a[0])) h.SetExitCode(1);
        });

    OptionRegistry::Register({"screenshot", "FILE", "writes a PNG of the last frame to FILE",
                              [](const std::string& path, Options&) {
                                  return std::string(path.empty() ? "expected a file name" : "");
                              },
                              [](Harness& h, const std::string& path) {
                                  h.AtExit([path](Harness& harness) {
                                      if (!harness.Screenshot(path)) harness.SetExitCode(1);
                                  });
                              }});
}

}  // namespace app
