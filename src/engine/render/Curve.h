#pragma once
// A piecewise linear curve over 0..1, used for a particle's size over its lifetime.
//
// Keys are kept sorted by time; before the first key and after the last the curve
// holds the end value; with no keys it is 1 everywhere.

#include <vector>

namespace eng {

struct CurveKey {
    float time = 0;  // 0..1
    float value = 1;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    // From `from` at t = 0 to `to` at t = 1.
    static Curve Linear(float from, float to);
    static Curve Constant(float value) { return Curve({{0.0f, value}}); }

    const std::vector<CurveKey>& Keys() const { return keys_; }
    float Evaluate(float t) const;

private:
    std::vector<CurveKey> keys_;
};

}  // namespace eng
