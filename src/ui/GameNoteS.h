#pragma once
// A short note over the game for a few seconds, in the interface's language: a link handed
// to the browser or not (the menu's Feedback and social buttons), the sound muted or back
// (the M key). A new note replaces the one showing and starts its time again.
//
// Lives on an always-active holder object named kObjectName; `Card` is the note's own object
// (inactive while hidden) and `Label` its text. It takes no presses: what lies under it
// stays usable.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/SettingsManager.h"

namespace eng {
class Scene;
}

class GameNoteS : public eng::Component {
public:
    static constexpr const char* kObjectName = "GameNote";
    // How long a note stays, seconds of the engine's clock (a paused game does not stop it).
    static constexpr double kSeconds = 2.5;

    enum class Note { LinkOpened, LinkFailed, SoundOff, SoundOn };

    eng::Ref<eng::Object> Card;
    eng::Ref<eng::Object> Label;

    // The scene's note, or null when it has none.
    static GameNoteS* Of(const eng::Scene& scene);

    void Show(Note note);
    bool IsShowing() const;
    // The text of a note in a language.
    static const char* TextOf(Note note, SettingsManager::Languages language);

private:
    eng::Routine HideLater();
};
