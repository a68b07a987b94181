/*
 * Builds, combines and blends rotations, and supplies the longer vector steps. Quaternions are
 * made from half angles in radians and combine so that in a * b the rotation b acts first. Slerp
 * weights its inputs by sines and hands nearly equal ones to Nlerp.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace eng {

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 delta = target - current;
    float dist = delta.Length();
    // The second test matters for a negative maxDistance, where equal points would otherwise
    // divide zero by zero.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + delta / dist * maxDistance;
}

float Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(Dot(from, from) * Dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can carry the quotient just past 1, where acos gives NaN.
    float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRadToDeg;
}

Quat Quat::AboutZ(float degrees) {
    float h = degrees * kDegToRad * 0.5f;
    return {0, 0, std::sin(h), std::cos(h)};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w (u × v) + 2 u × (u × v), with u the vector part.
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

Quat Quat::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

float Quat::AngleZ() const {
    Vec3 up = Up();
    // For a turn of 270 degrees up is (1, 0), atan2 gives -90, and the line below returns 270.
    float deg = std::atan2(-up.x, up.y) * kRadToDeg;
    return deg < 0 ? deg + 360.0f : deg;
}

bool ApproximatelyEqual(Quat a, Quat b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so the
    // tolerance is about 0.16 degrees.
    return std::fabs(Dot(a, b)) > 1.0f - 1e-6f;
}

Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Here theta is under about 1.8 degrees and the division by its sine loses precision, down to
    // 0 / 0 for equal inputs.
    if (d > 0.9995f) return Nlerp(a, b, t);
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quat Nlerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quat{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t}
        .Normalized();
}

}  // namespace eng
