/*
 * Runs the editing of a text field, at most one at a time. BeginEditing takes over the shared
 * EditingField and starts text input; ProcessInput then feeds the frame's steps into edit_ and
 * ends the edit through Commit or Cancel, both of which go through Stop. Layout copies the result
 * to the label and places the caret and the underline.
 */
#include "engine/ui/TextField.h"

#include <algorithm>
#include <utility>

#include "engine/input/Input.h"
#include "engine/input/KeyInput.h"
#include "engine/input/TextInput.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace eng {
namespace {

// The field being edited, shared by all of them. Stop and OnDestroy clear it only while it still
// names their own field, so they cannot end another field's input.
Ref<TextField>& EditingField() {
    static Ref<TextField> field;
    return field;
}

// The width `text` takes on one line of `label`, reference units. Measured on the label
// itself (the measurer reads its canvas's scale), its own text put back after.
float Width(Text& label, const std::string& text) {
    if (text.empty()) return 0;
    std::string kept = std::exchange(label.text, text);
    const float width = label.PreferredSize(0).x;
    label.text = std::move(kept);
    return width;
}

}  // namespace

TextField* TextField::Editing() {
    return EditingField().get();
}

void TextField::SetText(const std::string& text) {
    edit_.SetText(text);
    if (Text* t = label ? label->Get<Text>() : nullptr) t->text = edit_.Shown();
}

void TextField::SetMaxCharacters(size_t count) {
    const std::string text = edit_.Text();
    edit_ = TextEdit(count);
    edit_.SetText(text);
}

void TextField::BeginEditing() {
    if (!IsInteractable()) return;
    if (editing_) {
        Listen();  // a tap on the field being edited: a phone's keyboard put away opens again
        return;
    }
    // Only one field may listen, so the other one has to let go first: its text is offered, and if
    // its handler refuses, its old text comes back.
    if (TextField* other = Editing(); other && other != this && !other->Commit()) other->Cancel();
    editing_ = true;
    // Kept for Cancel, which restores it.
    before_ = edit_.Text();
    edit_.End();
    EditingField() = this;
    Listen();
    Layout();
}

void TextField::Listen() const {
    const UiBox box = UiRect::ScreenRectOf(GetObject());
    TextInput::Start({box.x, box.y, box.width, box.height});
}

bool TextField::Commit() {
    if (!editing_) return true;
    // A composition not yet committed by the input method is dropped; it does not become part of
    // the text.
    edit_.Compose("", 0);
    const std::string text = edit_.Text();
    // The handler runs while the field is still editing. A false from it keeps the edit open with
    // its text, so callers that need the field to let go must call Cancel then.
    if (onCommit && !onCommit(text)) return false;
    Stop();
    return true;
}

void TextField::Cancel() {
    if (!editing_) return;
    edit_.SetText(before_);
    // Stopped before the handler runs, so onCancel finds the field out of editing and its old text
    // restored.
    Stop();
    if (onCancel) onCancel();
}

void TextField::Stop() {
    editing_ = false;
    if (EditingField().get() == this) {
        EditingField() = nullptr;
        TextInput::Stop();
    }
    Layout();
}

void TextField::ProcessInput() {
    if (!editing_) return;
    if (!IsInteractable()) {  // its page closed under it
        Cancel();
        return;
    }
    bool commit = false, cancel = false;
    // Steps are applied in the order they came, so typed text and caret keys within one frame act
    // on each other correctly.
    for (const TextEditStep& step : TextInput::TakeSteps()) {
        switch (step.kind) {
            case TextEditStep::Kind::Commit:
                edit_.Insert(step.text);
                break;
            case TextEditStep::Kind::Compose:
                edit_.Compose(step.text, step.cursor);
                break;
            case TextEditStep::Kind::Key:
                // While the input method composes, the editing keys are its own.
                if (edit_.Composing()) break;
                switch (step.key) {
                    case Key::Backspace:
                        edit_.Backspace();
                        break;
                    case Key::Delete:
                        edit_.Delete();
                        break;
                    case Key::Left:
                        edit_.Left();
                        break;
                    case Key::Right:
                        edit_.Right();
                        break;
                    case Key::Home:
                        edit_.Home();
                        break;
                    case Key::End:
                        edit_.End();
                        break;
                    case Key::Enter:
                        // Only noted here: Commit and Cancel run after the loops, once the frame's
                        // key presses have been taken.
                        commit = true;
                        break;
                    case Key::Escape:
                        cancel = true;
                        break;
                    default:
                        break;
                }
                break;
        }
        if (commit || cancel) break;  // what follows was typed after the field let go
    }
    // Every key of the frame is the field's; the pad's A offers the text as Enter does.
    const std::vector<KeyPress>& presses = KeyInput::Presses();
    for (size_t i = 0; i < presses.size(); ++i) {
        if (presses[i].taken) continue;
        if (presses[i].pad && PadButton(presses[i].code) == PadButton::A) commit = true;
        // Marked even when the key did nothing here, so that typing does not also move the focus
        // or activate a control.
        KeyInput::MarkTaken(i);
    }
    if (Input::TakeBackPresses() > 0) cancel = true;
    // Cancel wins when both were asked for in the same frame, for instance Enter together with a
    // back press.
    if (cancel)
        Cancel();
    else if (commit)
        Commit();
    Layout();
}

void TextField::PointerDownOn(Object* hit) {
    TextField* field = Editing();
    if (!field) return;
    // A press on a child, such as a label inside the field, counts as on the field. A null hit
    // skips the loop and ends the edit.
    for (Object* o = hit; o; o = o->Parent())
        if (o == &field->GetObject()) return;
    if (!field->Commit()) field->Cancel();
}

void TextField::Update() {
    Layout();
}

// Releases the shared slot and the text input without running onCommit or onCancel.
void TextField::OnDestroy() {
    if (EditingField().get() == this) {
        EditingField() = nullptr;
        TextInput::Stop();
    }
}

void TextField::Layout() {
    Text* text = label ? label->Get<Text>() : nullptr;
    if (!text) return;
    const std::string shown = edit_.Shown();
    if (text->text != shown) text->text = shown;
    if (caret) caret->SetActive(editing_);
    if (underline) underline->SetActive(editing_ && edit_.Composing());
    if (!editing_) {
        // Emptied so that the next edit measures and places the caret anew, even with the same
        // text.
        laidOut_.clear();
        return;
    }
    // Measuring shapes text: only when what is shown or the caret changed.
    std::string key = shown;
    // The key joins the shown text, the caret's offset and the composition's length, separated by
    // zero bytes: "ab" with the caret at its end gives "ab", "2" and "0". A caret move alone
    // therefore changes it.
    key.append(1, '\0').append(std::to_string(edit_.ShownCaret()));
    key.append(1, '\0').append(std::to_string(edit_.Composition().size()));
    if (key == laidOut_) return;
    laidOut_ = std::move(key);
    // From the field's left edge to where the label's text starts.
    const UiBox field = UiRect::ReferenceRectOf(GetObject());
    const UiBox box = UiRect::ReferenceRectOf(*label);
    const float left = box.x - field.x;
    const float lineHeight = text->fontSize * 1.25f;
    // The caret's x is the measured width of the text before it, added to the label's offset in
    // the field.
    if (UiRect* r = caret ? caret->Get<UiRect>() : nullptr)
        r->Place({0, 0.5f}, {left + Width(*text, shown.substr(0, edit_.ShownCaret())), 0},
                 {4, lineHeight}, {0.5f, 0.5f});
    if (UiRect* r = underline && edit_.Composing() ? underline->Get<UiRect>() : nullptr) {
        const float from = Width(*text, shown.substr(0, edit_.CompositionBegin()));
        const float to = Width(*text, shown.substr(0, edit_.CompositionEnd()));
        // At least 4 wide, so the underline stays visible under a very narrow composition.
        r->Place({0, 0.5f}, {left + from, -lineHeight * 0.5f}, {std::max(to - from, 4.0f), 3},
                 {0, 0.5f});
    }
}

}  // namespace eng
