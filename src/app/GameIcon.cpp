#include "app/GameIcon.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "content/TemplateKit.h"
#include "content/models/Models.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace app {
namespace {

// The ship is drawn at four times the asked size (so each icon pixel averages 16),
// within these bounds, and then shrunk.
constexpr int kLeastDrawSize = 128;
constexpr int kMostDrawSize = 512;

int DrawSizeFor(int size) {
    return std::clamp(size * 4, kLeastDrawSize, kMostDrawSize);
}
// A colour no part of the ship has: where the camera's clear colour is left, the
// badge's own background goes.
constexpr eng::Color kKey{1.0f, 0.0f, 1.0f, 1.0f};

// Behind the badge on the opaque icons: the darkest blue of the badge's own disc.
constexpr uint8_t kSquareColour[3] = {3, 4, 15};

bool IsKey(const uint8_t* p) {
    return p[0] == 255 && p[1] == 0 && p[2] == 255;
}

// The ship alone, drawn into a square of `n` pixels over the key colour.
eng::Image DrawShip(int n) {
    // The renderer draws at its own square size and leaves Screen alone, so the icon can be
    // drawn while the window opens.
    eng::Image ship;
    {
        eng::Scene scene;
        eng::Object* cameraObject = scene.CreateObject("IconCamera");
        cameraObject->SetPosition({0, 0, 10});
        auto* camera = cameraObject->AddComponent<eng::Camera>();
        camera->orthographicSize = 3.4f;  // the 5-long fighter with a margin
        camera->backgroundColor = kKey;
        // Nose up and to the right, banked towards the light so the wings catch it.
        eng::Object* root = scene.CreateObject("IconShip");
        root->SetRotation(eng::Quat::Euler(-18, 24, -32));
        for (const ModelPart& part : Models::PlayerShip().parts)
            content::TemplateKit::AddPart(*root, part);
        if (auto renderer = eng::SdlRenderer::CreateOffscreen(n, n)) {
            renderer->Render(scene, camera);
            if (!renderer->ReadPixels(ship)) ship = {};
        }
    }
    return ship;
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// The badge: a disc of deep space, lighter towards the top left, with a thin bright
// rim, the ship on top; clear outside. Premultiplied RGBA floats, as large as `ship`.
std::vector<float> Compose(const eng::Image& ship) {
    const int n = ship.width;
    std::vector<float> out(size_t(n) * n * 4, 0.0f);
    const float centre = n * 0.5f, radius = n * 0.47f, rim = n * 0.018f;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            float* o = &out[(size_t(y) * n + x) * 4];
            const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float coverage = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            const uint8_t* p = ship.At(x, y);
            if (!IsKey(p)) {  // the ship reaches past the disc where it must
                for (int c = 0; c < 3; ++c) o[c] = p[c] / 255.0f;
                o[3] = 1.0f;
                continue;
            }
            if (coverage <= 0) continue;
            // Deep blue to near black across the disc, a violet glow behind the ship.
            const float t = std::clamp((dx + dy) / (2 * radius) * 0.5f + 0.5f, 0.0f, 1.0f);
            const float glow = std::exp(-(d * d) / (2 * (n * 0.22f) * (n * 0.22f)));
            float r = Mix(0.10f, 0.01f, t) + 0.16f * glow;
            float g = Mix(0.16f, 0.015f, t) + 0.10f * glow;
            float b = Mix(0.38f, 0.06f, t) + 0.30f * glow;
            const float edge = std::clamp(1.0f - std::abs(radius - rim - d) / rim, 0.0f, 1.0f);
            r = Mix(r, 0.55f, edge);
            g = Mix(g, 0.80f, edge);
            b = Mix(b, 1.00f, edge);
            o[0] = r * coverage;
            o[1] = g * coverage;
            o[2] = b * coverage;
            o[3] = coverage;
        }
    }
    return out;
}

// Shrinks the premultiplied `n` x `n` square to `size` by averaging the source pixels
// each target pixel covers (partial ones by their share).
eng::Image Shrink(const std::vector<float>& src, int n, int size) {
    const double scale = double(n) / size;
    eng::Image out(size, size);
    for (int y = 0; y < size; ++y) {
        const double y0 = y * scale, y1 = (y + 1) * scale;
        for (int x = 0; x < size; ++x) {
            const double x0 = x * scale, x1 = (x + 1) * scale;
            double sum[4] = {0, 0, 0, 0}, weight = 0;
            for (int sy = int(y0); sy < std::min(n, int(std::ceil(y1))); ++sy) {
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
                for (int sx = int(x0); sx < std::min(n, int(std::ceil(x1))); ++sx) {
                    const double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, double(sx)));
                    const float* p = &src[(size_t(sy) * n + sx) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
                    weight += w;
                }
            }
            uint8_t* o = out.At(x, y);
            const double a = weight > 0 ? sum[3] / weight : 0;
            for (int c = 0; c < 3; ++c)
                o[c] = uint8_t(
                    std::lround(a > 0 ? std::clamp(sum[c] / weight / a, 0.0, 1.0) * 255 : 0.0));
            o[3] = uint8_t(std::lround(std::clamp(a, 0.0, 1.0) * 255));
        }
    }
    return out;
}

// The badge shrunk to `badgeSize` and laid over the middle of an opaque square of `size`
// in the colour of deep space: a home screen's icon that the phone may cut to any shape.
eng::Image OnSquare(const std::vector<float>& badge, int n, int size, int badgeSize) {
    eng::Image out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* o = out.At(x, y);
            for (int c = 0; c < 3; ++c) o[c] = kSquareColour[c];
            o[3] = 255;
        }
    const eng::Image inner = Shrink(badge, n, badgeSize);
    const int at = (size - badgeSize) / 2;
    for (int y = 0; y < badgeSize; ++y)
        for (int x = 0; x < badgeSize; ++x) {
            const uint8_t* p = inner.At(x, y);
            uint8_t* o = out.At(x + at, y + at);
            for (int c = 0; c < 3; ++c)
                o[c] = uint8_t((p[c] * p[3] + o[c] * (255 - p[3]) + 127) / 255);
        }
    return out;
}

}  // namespace

eng::Image RenderGameIcon(int size) {
    size = std::clamp(size, 16, 1024);
    eng::Image ship = DrawShip(DrawSizeFor(size));
    if (ship.Empty()) {
        eng::Log::Warn("icon: the ship could not be drawn");
        return {};
    }
    return Shrink(Compose(ship), ship.width, size);
}

namespace {

// The badge drawn once at the largest size, for every icon made from it; empty, with a
// log line naming `what`, when the ship cannot be drawn.
std::vector<float> LargestBadge(const char* what, int& n) {
    eng::Image ship = DrawShip(kMostDrawSize);
    n = ship.width;
    if (ship.Empty()) {
        eng::Log::Error(std::string(what) + ": the ship could not be drawn");
        return {};
    }
    return Compose(ship);
}

bool MakeDirectory(const char* what, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec) return true;
    eng::Log::Error(std::string(what) + ": cannot make the directory " + dir.string() + " (" +
                    ec.message() + ")");
    return false;
}

}  // namespace

bool ExportIcons(const std::string& directory) {
    int n = 0;
    const std::vector<float> badge = LargestBadge("export-icons", n);
    if (badge.empty()) return false;
    int written = 0;
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(directory) / name / "apps";
        if (!MakeDirectory("export-icons", dir)) return false;
        if (!eng::SdlRenderer::SavePng(Shrink(badge, n, size), (dir / "velkaro.png").string()))
            return false;
        ++written;
    }
    eng::Log::Write("export-icons: " + std::to_string(written) + " icons in " + directory);
    return true;
}

bool ExportWebIcons(const std::string& directory) {
    int n = 0;
    const std::vector<float> badge = LargestBadge("export-web-icons", n);
    if (badge.empty() || !MakeDirectory("export-web-icons", directory)) return false;
    for (const WebIcon& icon : kWebIcons) {
        const int badgeSize = int(std::lround(icon.size * icon.badgeShare));
        const eng::Image image =
            icon.opaque ? OnSquare(badge, n, icon.size, badgeSize) : Shrink(badge, n, icon.size);
        if (!eng::SdlRenderer::SavePng(image,
                                       (std::filesystem::path(directory) / icon.file).string()))
            return false;
    }
    eng::Log::Write("export-web-icons: " + std::to_string(kWebIcons.size()) + " icons in " +
                    directory);
    return true;
}

}  // namespace app
