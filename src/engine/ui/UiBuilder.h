#pragma once
// Makes ready-styled interface elements as scene objects, for the content that lays out
// the game's menus. Every call creates objects under `parent` with the given names (so the
// game finds them by name) and returns the main component; its UiRect is centred on the
// parent's centre, moved by `position`, of `size` (reference units); change it afterwards
// for other anchors. Captions are Text children that fill their control.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UiTheme.h"

namespace eng {

class Button;
class Object;
class Scene;
class ScrollView;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
class UiImage;
class UiRect;
enum class ToggleStyle;

enum class ButtonStyle { Primary, Secondary, Accent };

class UiBuilder {
public:
    explicit UiBuilder(Scene& scene, const UiTheme& theme = UiTheme::Default());

    const UiTheme& Theme() const { return theme_; }

    // A root object with a Canvas (1080 x 1920 reference).
    Object* Canvas(const std::string& name);
    // An object with the scene's EventSystem.
    Object* EventSystem(const std::string& name = "EventSystem");

    // A plain rectangle (no look), centred.
    Object* Rect(Object* parent, const std::string& name, Vec2 position, Vec2 size);
    // A rectangle filling its parent, inset by `inset` on every side.
    Object* Fill(Object* parent, const std::string& name, float inset = 0);
    // A framed, shadowed panel.
    Object* Panel(Object* parent, const std::string& name, Vec2 position, Vec2 size);
    // Gives an object's image a surface style (adds the UiImage when missing).
    UiImage* Style(Object* object, const UiSurfaceStyle& style);

    Text* Label(Object* parent, const std::string& name, const std::string& text, Vec2 position,
                Vec2 size, float fontSize, Color color);
    Text* Title(Object* parent, const std::string& name, const std::string& text, Vec2 position,
                Vec2 size);
    Button* MakeButton(Object* parent, const std::string& name, const std::string& captionName,
                       const std::string& caption, Vec2 position, Vec2 size,
                       ButtonStyle style = ButtonStyle::Primary);
    Slider* MakeSlider(Object* parent, const std::string& name, Vec2 position, Vec2 size);
    // A toggle row: the box at the left, the caption after it.
    Toggle* MakeToggle(Object* parent, const std::string& name, const std::string& captionName,
                       const std::string& caption, Vec2 position, Vec2 size, ToggleGroup* group,
                       ToggleStyle style);
    // A scrolling text: viewport `name`, content, the label `textName` and, at the right of
    // the viewport, the scroll bar `scrollbarName`.
    ScrollView* ScrollText(Object* parent, const std::string& name, const std::string& textName,
                           const std::string& text, const std::string& scrollbarName, Vec2 position,
                           Vec2 size);

private:
    Object* Make(Object* parent, const std::string& name, Vec2 position, Vec2 size);

    Scene& scene_;
    UiTheme theme_;
};

}  // namespace eng
