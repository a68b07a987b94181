/*
 * Builds materials from a fixed shader table and maps named parameters onto their fields.
 * FromShader copies a table row's name and flags into a new material; the setters and getters send
 * the special names to dedicated fields and other float names to a small list searched in order.
 */
#include "engine/render/Material.h"

#include <set>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

struct ShaderInfo {
    std::string_view name;
    bool lit;
    bool additive;
};

constexpr ShaderInfo kShaders[] = {
    {"Standard", true, false},
    {"Unlit/Color", false, false},
    {"Sprites/Default", false, false},
    {"Particles/Additive", false, true},
};

// Matches the exact, case-sensitive name; null when the table has no such row.
const ShaderInfo* FindShader(std::string_view name) {
    for (const ShaderInfo& s : kShaders)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

// The name has to agree with the header's defaults for lit_ and additive_, which equal the
// "Standard" row.
Material::Material() : shader_("Standard") {}

bool Material::IsKnownShader(std::string_view shaderName) {
    return FindShader(shaderName) != nullptr;
}

Material Material::FromShader(std::string_view shaderName) {
    const ShaderInfo* info = FindShader(shaderName);
    if (!info) {
        // Once per game (context): games on other threads report for themselves.
        struct Reported {
            std::set<std::string, std::less<>> names;
        };
        if (Context::Current().Get<Reported>().names.insert(std::string(shaderName)).second)
            Log::Warn("Material: unknown shader \"" + std::string(shaderName) +
                      "\", using Sprites/Default");
        // This row must stay in the table, because the result is dereferenced below without
        // another null test.
        info = FindShader("Sprites/Default");
    }
    Material m;
    m.shader_ = std::string(info->name);
    m.lit_ = info->lit;
    m.additive_ = info->additive;
    return m;
}

void Material::SetFloat(std::string_view name, float value) {
    if (name == "_Metallic") {
        metallic = value;
    } else if (name == "_Glossiness" || name == "_Smoothness") {
        smoothness = value;
    } else {
        // Overwrites an existing entry, so each name is held once and GetFloat's first match is
        // the latest value.
        for (auto& [key, v] : floats_)
            if (key == name) {
                v = value;
                return;
            }
        floats_.emplace_back(std::string(name), value);
    }
}

float Material::GetFloat(std::string_view name) const {
    if (name == "_Metallic") return metallic;
    if (name == "_Glossiness" || name == "_Smoothness") return smoothness;
    for (const auto& [key, v] : floats_)
        if (key == name) return v;
    return 0.0f;
}

bool Material::HasFloat(std::string_view name) const {
    // These fields exist in every material, but count as present only when the shader is lit;
    // GetFloat returns them either way.
    if (name == "_Metallic" || name == "_Glossiness" || name == "_Smoothness") return lit_;
    for (const auto& [key, v] : floats_)
        if (key == name) return true;
    return false;
}

void Material::SetColor(std::string_view name, Color value) {
    if (name == "_EmissionColor")
        emission = value;
    else
        color = value;
}

Color Material::GetColor(std::string_view name) const {
    return name == "_EmissionColor" ? emission : color;
}

}  // namespace eng
