#pragma once
// The desktop advertising stand-in's screens in every language of the interface: its
// house banner, its video screen and its more-games page. The close buttons and the
// more-games title use the interface's own captions, handed in.

#include "engine/platform/AdService.h"
#include "game/SettingsManager.h"

eng::AdServiceTexts AdStandInTexts(SettingsManager::Languages language, const char* close,
                                   const char* moreGames);
