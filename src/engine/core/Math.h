#pragma once
// Vectors, rotations and colours in the units the game uses.
//
// World units; angles in degrees unless a name says radians. The play field is
// the plane z = 0, x to the right, y up the screen. A rotation by θ about z is
// counter-clockwise on the screen and turns the up axis (0, 1) to (−sin θ, cos θ).

#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // The unit vector in the same direction; the zero vector stays zero.
    Vec2 Normalized() const {
        float len = Length();
        return len > 1e-5f ? *this / len : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float len = Length();
        return len > 1e-5f ? *this / len : Vec3{};
    }
    // Component-wise product (scales).
    constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
};

constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

// Moves `current` towards `target` by at most `maxDistance`, never past it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);

// The unsigned angle between two vectors, 0..180 degrees; 0 when either is zero.
float Angle(Vec3 from, Vec3 to);

// A rotation as a unit quaternion.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {}; }
    // Rotation by `degrees` about the z axis: counter-clockwise on the screen.
    static Quat AboutZ(float degrees);
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Euler angles in degrees, applied about z, then x, then y (the usual
    // convention of game engines: q = y * x * z).
    static Quat Euler(float xDeg, float yDeg, float zDeg);

    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;  // rotates v
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    // The angle about z, in degrees 0..360, for rotations in the play plane.
    float AngleZ() const;
    // The turned up axis (0, 1, 0).
    Vec3 Up() const { return *this * Vec3{0, 1, 0}; }
};

constexpr float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Equal rotations within the engine's tolerance (q and −q are the same rotation).
bool ApproximatelyEqual(Quat a, Quat b);

// Spherical blend by t clamped to 0..1, along the shorter arc.
Quat Slerp(Quat a, Quat b, float t);
// Normalised linear blend by t clamped to 0..1, along the shorter arc.
Quat Nlerp(Quat a, Quat b, float t);

constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
constexpr float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// A colour: r, g, b, a on the 0..1 scale. Values above 1 are passed on unchanged.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// a + b, held at the ends of int's range instead of overflowing (counters that a
// stored value may have started near the limit).
constexpr int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int(sum);
}

}  // namespace eng
