#pragma once
// The line on the main menu that tells what became of the last Hardcore or daily run with
// online scores on (RunResult::Last, RunResultTexts): shown under the banner while the main
// menu is up and there is something to tell, rewritten when the result or the language
// changes.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/RunResult.h"
#include "game/SettingsManager.h"

class RunResultS : public eng::Component {
public:
    eng::Ref<eng::Object> TextRunResult;

protected:
    void Update() override;

private:
    RunResult _shown;
    SettingsManager::Languages _language = SettingsManager::Languages(0);
};
