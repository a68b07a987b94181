#pragma once
// A one-line text field: a tap, a click, or the keyboard's and pad's focus with Enter starts
// editing it; typed text, Backspace and Delete, Left, Right, Home and End edit it (by whole
// characters, TextEdit.h); Enter offers the text to onCommit, Escape or the back key puts
// back the text it had and stops. A press anywhere else offers the text too (a phone has no
// Enter to find); refused there, the old text comes back.
//
// While it is edited the field holds the system's text input (TextInput.h: the input
// method's window at the field on a desktop, the phone's keyboard in the browser), takes
// every key press of the frame, so that no key typed into it pauses, mutes or steers the
// game, and shows a caret and the input method's composition, underlined, at the caret. The
// caret does not blink: a field waiting for a key redraws nothing.
//
// Its look: a UiImage on its object (tinted by state as any control), the Text `label` that
// shows the text (left aligned; the shaping every label gets draws any of the game's
// scripts), and two UiImage children, `caret` and `underline`, placed here each frame.
// The event system (EventSystem.h) runs ProcessInput during frame step 1.

#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextEdit.h"

namespace eng {

class Object;

class TextField : public Selectable {
public:
    Ref<Object> label, caret, underline;
    // The offered text; true takes it (editing stops), false keeps the field being edited
    // (the owner says why). Empty: every text is taken.
    std::function<bool(const std::string& text)> onCommit;
    // Editing stopped without a commit (Escape, the back key, a refused text on a press
    // elsewhere, the field going away).
    std::function<void()> onCancel;

    // The text shown when not editing; sets it without asking onCommit.
    void SetText(const std::string& text);
    const std::string& GetText() const { return edit_.Text(); }
    const TextEdit& Edit() const { return edit_; }
    void SetMaxCharacters(size_t count);

    bool IsEditing() const { return editing_; }
    void BeginEditing();
    // Offers the text (Enter); false when onCommit refused it and editing goes on.
    bool Commit();
    // Puts the text back as it was and stops.
    void Cancel();

    // The field being edited now, or null.
    static TextField* Editing();
    // Frame step 1: the typed text, the keys and the back presses of the frame. Called by
    // the event system for the field being edited.
    void ProcessInput();
    // A pointer went down on `hit` (null: on nothing): a press away from the field being
    // edited offers its text.
    static void PointerDownOn(Object* hit);

    void OnClick() override { BeginEditing(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Stop();
    // Starts the system's text input at the field.
    void Listen() const;
    // Places the caret and the underline for what is shown now.
    void Layout();

    TextEdit edit_;
    std::string before_;  // the text when editing began
    bool editing_ = false;
    std::string laidOut_;  // what the caret and the underline were placed for
};

}  // namespace eng
