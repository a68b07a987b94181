#pragma once
// A colour gradient over 0..1: colour keys give r, g, b, alpha keys give a.
//
// Used by the particle systems' colour over lifetime (t = age / lifetime). Between
// two keys the value blends linearly; before the first key and after the last it
// holds the end key's value. The keys are kept sorted by time (a stable sort, so keys
// given in order keep their indices); an empty list of colour keys reads as white and
// an empty list of alpha keys as opaque. The alpha of a colour key's colour is not used.
//
// The whole gradient is read and replaced as a value: take the keys, build new ones,
// SetKeys (or assign a new Gradient).

#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct GradientColorKey {
    Color color;
    float time = 0;  // 0..1
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;  // 0..1
};

class Gradient {
public:
    // White and opaque from 0 to 1 (two colour keys, two alpha keys).
    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    // Two colours blended from t = 0 to t = 1, opaque.
    static Gradient Blend(Color from, Color to);

    const std::vector<GradientColorKey>& GetColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& GetAlphaKeys() const { return alphaKeys_; }
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    // The colour at t; t is clamped to 0..1.
    Color Evaluate(float t) const;

    bool operator==(const Gradient& o) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace eng
