#include "app/Extensions.h"

#include "app/AudioHarness.h"
#include "app/Autopilot.h"
#include "app/DesktopHarness.h"
#include "app/GameHarness.h"
#include "app/InputHarness.h"
#include "app/InterfaceHarness.h"
#include "app/OptionRegistry.h"
#include "app/PresentationHarness.h"
#include "app/Replay.h"
#include "app/ScriptVerbs.h"

namespace app {

void RegisterExtensions() {
    RegisterBuiltinOptions();
    RegisterBuiltinVerbs();
    RegisterGameHarness();
    RegisterInterfaceHarness();
    RegisterInputHarness();
    RegisterAutopilot();
    RegisterAudioHarness();
    RegisterPresentationHarness();
    RegisterReplayHarness();
    RegisterDesktopHarness();
    // Options and verbs of other subsystems are registered here as they arrive.
}

}  // namespace app
