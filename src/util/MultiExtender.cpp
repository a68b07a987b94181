/*
 * Draws random colours, writes stamped log lines, sets up a circle outline, looks up components on
 * objects and does two small pieces of arithmetic. No state is kept between calls apart from the
 * fixed log prefix. The colour lists share one filling loop over the single-colour draws, and the
 * bright and intensity draws both end in one channel table. The look-ups give null when the object
 * or component is absent, so a caller must test the result first.
 */
#include "util/MultiExtender.h"

#include <cmath>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Assets {
namespace {

// The local date and time in the platform's default short form, "12/23/2026 4:05:09 PM".
std::string LocalDateTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // On a 12-hour clock both midnight (0) and noon (12) have remainder 0 and must read 12; 13
    // becomes 1.
    int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, hour12, local.tm_min, local.tm_sec,
                  local.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

// The bright and intensity colours share their draws and channel table; k scales
// the two non-zero channels.
eng::Color SaturatedColor(float k) {
    float v = eng::Random::Value();
    float x = float(eng::Random::Range(1, 254)) / 255.0f * k;
    float w = eng::Random::Value();
    // v picks the channel that gets x (red, then blue, then green) and w picks which of the other
    // two gets k: v = 0.5 with w = 0.2 gives (k, 0, x).
    if (v < 0.33f) return w > 0.5f ? eng::Color(x, 0, k) : eng::Color(x, k, 0);
    if (v <= 0.77f) return w > 0.5f ? eng::Color(0, k, x) : eng::Color(k, 0, x);
    return w > 0.5f ? eng::Color(0, x, k) : eng::Color(k, x, 0);
}

template <class Draw>
std::vector<eng::Color> Colors(int count, Draw draw) {
    // The count is clamped before the cast, because a negative int turned into size_t would ask
    // for a huge vector.
    std::vector<eng::Color> colors(size_t(count > 0 ? count : 1));
    for (eng::Color& c : colors) c = draw();
    return colors;
}

}  // namespace

const std::string& MultiExtender::AppName() {
    static const std::string appName = "VELKARO";
    return appName;
}

void MultiExtender::Log(const std::string& msg) {
    eng::Log::Write(AppName() + ": " + LocalDateTime() + ": " + msg);
}

eng::Color MultiExtender::GetRandomColor() {
    float r = float(eng::Random::Range(55, 244)) / 255.0f;
    float g = float(eng::Random::Range(55, 244)) / 255.0f;
    float b = float(eng::Random::Range(55, 244)) / 255.0f;
    return {r, g, b, 1};
}

eng::Color MultiExtender::GetRandomBrightColor() {
    return SaturatedColor(1.0f);
}

eng::Color MultiExtender::GetRandomIntensityColor(int intensity) {
    // Intensity 0 gives k = 1, the same as the bright colour; intensity 2 gives k = 3, so channels
    // go above 1.
    return SaturatedColor(float(intensity + 1));
}

std::vector<eng::Color> MultiExtender::GetRandomColors(int count) {
    // The literal false selects the bool overload; an int there, even 0 or 1, would select the
    // intensity overload.
    return GetRandomColors(count, false);
}

std::vector<eng::Color> MultiExtender::GetRandomColors(int count, bool bright) {
    return Colors(count, [bright] { return bright ? GetRandomBrightColor() : GetRandomColor(); });
}

std::vector<eng::Color> MultiExtender::GetRandomColors(int count, int intensity) {
    return Colors(count, [intensity] { return GetRandomIntensityColor(intensity); });
}

eng::Material* MultiExtender::GetMaterial(eng::Object& transform) {
    auto* renderer = transform.Get<eng::MeshRenderer>();
    return renderer ? &renderer->GetMaterial() : nullptr;
}

void MultiExtender::DrawCircle(eng::LineRenderer& lineRenderer, float radius, float width) {
    const int segments = 112;
    lineRenderer.SetPositionCount(segments);
    lineRenderer.useWorldSpace = false;
    lineRenderer.startWidth = width;
    lineRenderer.endWidth = width;
    lineRenderer.material = eng::Material::FromShader("Sprites/Default");
    // A running single-precision sum: 111 steps make 360 degrees, so the last point
    // falls on the first and the outline closes.
    float angle = 20.0f;
    for (int i = 0; i < segments; ++i) {
        // Sine for x and cosine for y measure the angle from +y: radius 10 at 20 degrees starts at
        // about (3.42, 9.40).
        float x = std::sin(angle * 0.017453292f) * radius;
        float y = std::cos(angle * 0.017453292f) * radius;
        lineRenderer.SetPosition(i, {x, y, 0});
        angle += 3.2432432f;
    }
}

eng::Text* MultiExtender::GetText(eng::Object* obj) {
    // Only a look-up that cannot be made is an error; a plain object simply has no label.
    if (!obj) {
        Log("GetText: ERROR: the object is missing or destroyed object: null");
        return nullptr;
    }
    return obj->Get<eng::Text>();
}

eng::Text* MultiExtender::GetChildText(eng::Object* obj) {
    eng::Object* child = obj ? obj->Child(0) : nullptr;
    return child ? child->Get<eng::Text>() : nullptr;
}

eng::Text* MultiExtender::GetTextReload(eng::Object* button) {
    eng::Object* child = button ? button->FindChild("txtReload") : nullptr;
    return child ? child->Get<eng::Text>() : nullptr;
}

eng::Text* MultiExtender::GetTextMesh(eng::Object* obj) {
    return obj ? obj->Get<eng::TextMesh>() : nullptr;
}

void MultiExtender::ButtonEnabled(eng::Object* button, bool value) {
    if (!button) return;
    if (eng::Button* b = button->Get<eng::Button>()) b->interactable = value;
}

eng::Vec3 MultiExtender::To2D(eng::Vec3 v) {
    return {v.x, v.y, 0};
}

int MultiExtender::ToAP(float steps) {
    // fmod keeps the sign of its argument, so steps - f is whole: 2.04 gives 2, 2.3 gives 3, and
    // -1.5 leaves f = -0.5 and gives -1.
    float f = std::fmod(steps, 1.0f);
    return int(steps - f) + (double(f) >= 0.05 ? 1 : 0);
}

}  // namespace Assets
