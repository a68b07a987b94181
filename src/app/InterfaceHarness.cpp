/*
 * Prepares the advertising service and link opener of a run, and adds the options and the verb
 * that steer advertising from outside. InstallInterfaceServices sets the default service first;
 * the apply function of `--ads` then replaces it once the scene is built. The `ad` verb plays the
 * service's part by posting a callback by name to the bridge's receiver.
 */
#include "app/InterfaceHarness.h"

#include <memory>
#include <string>

#include "app/Harness.h"
#include "app/OptionRegistry.h"
#include "app/ScriptVerbs.h"
#include "engine/backend/sdl/SdlLinkOpener.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/AdService.h"
#include "engine/scene/Scene.h"
#include "game/AdServiceBridge.h"
#include "game/GameS.h"

namespace app {
namespace {

// The match is exact, so a misspelt callback is refused when the script is read and is not posted
// during the run.
bool IsCallback(const std::string& name) {
    return name == "VideoAdsLoadSuccess" || name == "VideoAdsCallBack" || name == "DisableADButton";
}

}  // namespace

void InstallInterfaceServices() {
    // A run starts with a fresh stand-in (an earlier in-process run may have chosen
    // another service, or used this one up), unless --ads says otherwise.
    eng::AdService::ResetToDefault();
    eng::SdlLinkOpener::Install();
}

void RegisterInterfaceHarness() {
    OptionRegistry::Register(
        {"ads", "on|nofill|off", "the advertising service: stand-in, never fills, or none",
         [](const std::string& v, Options&) -> std::string {
             return v == "on" || v == "nofill" || v == "off" ? "" : "expected on, nofill or off";
         },
         [](Harness&, const std::string& v) {
             // The check above let through just three values, so the last branch means `off`: a
             // null service, which stands for having none.
             if (v == "on")
                 eng::AdService::SetCurrent(std::make_unique<eng::DesktopAdService>());
             else if (v == "nofill")
                 eng::AdService::SetCurrent(std::make_unique<eng::NoFillAdService>());
             else
                 eng::AdService::SetCurrent(nullptr);
         }});

    OptionRegistry::Register({"skip-ad-video", "", "continue after a death without the video",
                              nullptr, [](Harness& h, const std::string&) {
                                  // Each GameS found in the scene gets the flag. Finding none is
                                  // only logged as a warning: the run goes on and its exit code is
                                  // left alone. The flag option has no value to check, hence the
                                  // null parse function.
                                  bool found = false;
                                  for (const auto& object : h.GetScene().Objects())
                                      if (GameS* game = object->Get<GameS>()) {
                                          game->TEST_SKIP_AD_VIDEO = true;
                                          found = true;
                                      }
                                  if (!found)
                                      eng::Log::Warn(
                                          "--skip-ad-video: the scene has no game controller");
                              }});

    ScriptVerbs::Register(
        "ad",
        [](const ScriptVerbs::Args& a) -> std::string {
            return a.size() == 1 && IsCallback(a[0])
                       ? ""
                       : "expected 'ad VideoAdsLoadSuccess|VideoAdsCallBack|DisableADButton'";
        },
        [](Harness&, const ScriptVerbs::Args& a) {
            // The name is passed on unchanged, as IsCallback has already limited it to the three
            // accepted ones.
            eng::AdService::PostCallback(AdServiceBridge::kReceiverName, a[0]);
        });
}

}  // namespace app
