#pragma once
// Colour and display utilities shared by the whole game.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace eng {
class LineRenderer;
class Material;
class Object;
class Text;
}  // namespace eng

namespace Assets {

class MultiExtender {
public:
    MultiExtender() = delete;

    // One line in the platform log: "VELKARO: <local date and time>: <msg>".
    static void Log(const std::string& msg);

    // r, g and b each drawn from 55..243 (over 255); alpha 1.
    static eng::Color GetRandomColor();
    // Fully saturated: one channel random in 1/255..253/255, one 1, one 0.
    static eng::Color GetRandomBrightColor();
    // As the bright colour, with the non-zero channels multiplied by intensity + 1.
    static eng::Color GetRandomIntensityColor(int intensity);
    // `count` colours (at least one) from GetRandomColor, GetRandomBrightColor
    // (`bright`) or GetRandomIntensityColor(`intensity`).
    static std::vector<eng::Color> GetRandomColors(int count);
    static std::vector<eng::Color> GetRandomColors(int count, bool bright);
    static std::vector<eng::Color> GetRandomColors(int count, int intensity);

    // The material of the object's own mesh renderer: that renderer's instance, so a
    // colour set on it tints this object alone. Null when the object has no mesh renderer.
    static eng::Material* GetMaterial(eng::Object& transform);

    // Turns the line into a closed circle outline of `radius` around its object's origin,
    // in the object's local space: 112 points from 20 degrees (measured from +y towards
    // +x) in steps of 3.2432432 degrees, the last on the first; both widths `width`;
    // a new unlit sprite material on every call.
    static void DrawCircle(eng::LineRenderer& lineRenderer, float radius, float width);

    // Text labels. The interface's labels are also the game's 3D text (eng::TextMesh is
    // eng::Text), so every look-up returns the same component type.
    // The label on the object; null for an object without one (no log line). A look-up
    // that fails (a null or destroyed object) logs "GetText: ERROR: <message> object:
    // <name>" through Log and returns null.
    static eng::Text* GetText(eng::Object* obj);
    static eng::Text* GetText(const eng::Ref<eng::Object>& obj) { return GetText(obj.get()); }
    // The label on the object's first child (child index 0); null when there is none.
    static eng::Text* GetChildText(eng::Object* obj);
    // The label on the object's child named "txtReload"; null when there is none.
    static eng::Text* GetTextReload(eng::Object* button);
    // The object's 3D text: the same label component as GetText, without the error line.
    static eng::Text* GetTextMesh(eng::Object* obj);
    // Sets whether the button component on the object accepts presses (it stays visible).
    static void ButtonEnabled(eng::Object* button, bool value);

    // The same x and y, z = 0.
    static eng::Vec3 To2D(eng::Vec3 vector3);
    // Whole steps, rounded up once the fraction reaches 0.05 (never for negatives).
    static int ToAP(float steps);

    static const std::string& AppName();
};

}  // namespace Assets
