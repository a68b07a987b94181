/*
 * Calls each subsystem's registration function in turn, behind a once flag, to fill the option and
 * verb tables, then installs the interface services.
 */
#include "app/Extensions.h"

#include <mutex>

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

namespace {

void RegisterTables() {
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

}  // namespace

void RegisterExtensions() {
    static std::once_flag once;
    // A second thread that arrives while the tables are being filled waits here until they are
    // complete, so it does not go on with half of them.
    std::call_once(once, RegisterTables);
    InstallInterfaceServices();
}

}  // namespace app
