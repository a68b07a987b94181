#pragma once
// A material: how a renderer colours what it draws.
//
// A value type. Every renderer owns its own instance, so a colour set on one
// object's material tints that object alone (the game never shares a material).
//
// Shaders, found by name:
//   "Standard"            lit by the scene's directional light: colour, metallic and
//                         smoothness (named floats "_Metallic" and "_Glossiness",
//                         both 0..1), plus an emission colour ("_EmissionColor")
//                         added unlit; the default for mesh renderers.
//   "Unlit/Color"         the plain colour, no light.
//   "Sprites/Default"     unlit, alpha blended; the default for sprites and lines.
//   "Particles/Additive"  unlit, added onto what is behind (glow).
// An unknown name logs one line (once per name) and gives "Sprites/Default".
//
// Colour components may be above 1 (intensity colours); they are passed on
// unchanged and clamped only when drawn.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Material {
public:
    // A "Standard" material: white, metallic 0, smoothness 0.5, no emission.
    Material();

    static Material FromShader(std::string_view shaderName);
    static bool IsKnownShader(std::string_view shaderName);

    const std::string& ShaderName() const { return shader_; }
    bool IsLit() const { return lit_; }
    bool IsAdditive() const { return additive_; }

    Color color = Color::White();
    float metallic = 0.0f;    // 0..1
    float smoothness = 0.5f;  // 0..1
    Color emission = Color::Black();

    // Named parameters. "_Metallic" and "_Glossiness" (also "_Smoothness") are
    // `metallic` and `smoothness`; any other name is kept as given. An absent name reads 0.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;
    // "_EmissionColor" is `emission`; every other name ("_Color", "_TintColor") is `color`.
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;

private:
    std::string shader_;
    bool lit_ = true;
    bool additive_ = false;
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace eng
