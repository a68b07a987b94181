/*
 * Evaluates colour and alpha along two independent key lists and joins them into one colour. Both
 * lists pass through the same Sample template, which needs its keys sorted; SetKeys sorts the
 * lists it is given, and the default constructor writes its keys already in order.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace eng {
namespace {

// The blend of the two keys around t, for keys sorted by time.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        // Stopping at the first key at or after t leaves t strictly past the previous key. Of two
        // inner keys sharing a time, the earlier one therefore answers exactly there and the later
        // one takes over just beyond, which makes a hard step.
        if (t > b.time) continue;
        const Key& a = keys[i - 1];
        float span = b.time - a.time;
        // With keys at 0.25 and 0.75, t = 0.5 gives f = 0.5; a near-zero span takes b outright
        // rather than dividing by it.
        float f = span > 1e-6f ? (t - a.time) / span : 1.0f;
        return Lerp(get(a), get(b), f);
    }
    return get(keys.back());
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::White(), 0.0f}, {Color::White(), 1.0f}},
      alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys,
                   std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::Blend(Color from, Color to) {
    return Gradient({{from, 0.0f}, {to, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    t = Clamp01(t);
    Color c =
        Sample(colorKeys_, t, Color::White(), [](const GradientColorKey& k) { return k.color; });
    c.a = Sample(alphaKeys_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

// Sizes are compared first so that the loops can index both lists; times and alphas must match
// exactly.
bool Gradient::operator==(const Gradient& o) const {
    if (colorKeys_.size() != o.colorKeys_.size() || alphaKeys_.size() != o.alphaKeys_.size())
        return false;
    for (size_t i = 0; i < colorKeys_.size(); ++i)
        if (!(colorKeys_[i].color == o.colorKeys_[i].color) ||
            colorKeys_[i].time != o.colorKeys_[i].time)
            return false;
    for (size_t i = 0; i < alphaKeys_.size(); ++i)
        if (alphaKeys_[i].alpha != o.alphaKeys_[i].alpha ||
            alphaKeys_[i].time != o.alphaKeys_[i].time)
            return false;
    return true;
}

}  // namespace eng
