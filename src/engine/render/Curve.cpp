/*
 * Looks a curve up by scanning for the first key at or after t and blending from the key before
 * it, which relies on the constructor having sorted the keys.
 */
#include "engine/render/Curve.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace eng {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Linear(float from, float to) {
    return Curve({{0.0f, from}, {1.0f, to}});
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 1.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const CurveKey& b = keys_[i];
        if (t > b.time) continue;
        const CurveKey& a = keys_[i - 1];
        float span = b.time - a.time;
        // Values 0 and 4 at times 0.2 and 0.6 give 2 at t = 0.4; nearly coincident keys skip the
        // division.
        return span > 1e-6f ? Lerp(a.value, b.value, (t - a.time) / span) : b.value;
    }
    return keys_.back().value;
}

}  // namespace eng
