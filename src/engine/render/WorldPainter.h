#pragma once
// Turns the world part of a scene into a DrawList for one camera and one target
// size: lit meshes, sprites, lines and particles, in draw order (see Renderer.h).
// Knows nothing of SDL; the backend draws the list.
//
// Meshes are shaded flat, per triangle, on the CPU: colour × (ambient + diffuse·N·L)
// plus a Blinn-Phong highlight (sharper with smoothness, stronger with metallic,
// tinted by the base colour as metallic rises) and, for metals, a reflection of a
// dim sky, so tinted parts read as coloured glossy metal. Faces turned away from
// the camera are culled. Triangles are sorted back to front (painter's order)
// inside each group of meshes under one root object, so a ship made of parts
// sorts as one model; groups draw in creation order.
//
// Lifetime: keeps scratch buffers between frames; one painter per thread.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class Camera;
class LineRenderer;
class MeshRenderer;
class Object;
class ParticleSystem;
class Renderer;
class Scene;
class SpriteRenderer;

// The scene's one directional light and its ambient light.
struct DirectionalLight {
    Vec3 towardLight = Vec3{-0.42f, 0.62f, 0.66f}.Normalized();  // unit vector
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    Color ambientSky{0.30f, 0.32f, 0.42f, 1.0f};     // faces turned up the screen
    Color ambientGround{0.10f, 0.09f, 0.13f, 1.0f};  // faces turned down the screen
};

struct PaintStats {
    int meshes = 0;
    int trianglesIn = 0;     // triangles of the meshes looked at
    int trianglesDrawn = 0;  // after culling
    int sprites = 0;
    int particles = 0;
    int lines = 0;
    int batches = 0;
};

class WorldPainter {
public:
    DirectionalLight light;

    // Additive glows at least this large (half their side, in target pixels) drawn before
    // anything else are the draw list's soft part (DrawList::softIndices).
    static constexpr float kSoftRadius = 24.0f;

    // Runs task(0) .. task(count − 1), perhaps on several threads, returning when all are
    // done; unset, the painter works alone. The tasks only read the scene.
    std::function<void(int count, const std::function<void(int)>& task)> parallelFor;

    // Paints every enabled renderer on an active object of `scene` as `camera` sees it,
    // onto a target of width × height pixels. Without a camera only the clear colour is set.
    void Paint(const Scene& scene, const Camera* camera, int width, int height, DrawList& out);
    const PaintStats& Stats() const { return stats_; }

private:
    struct Item {
        Renderer* renderer;
        int kind;
        int order;
    };
    struct View;
    struct Tri {
        float depth;
        int index;
    };
    // A triangle facing the camera: world corners, unit normal, its mesh's shading
    // constants, and the colours of its corners once shaded.
    struct Face {
        Vec3 w[3];
        Vec3 n;
        int shade;
        PackedColor color[3];
    };
    struct Shade {
        bool lit;
        Color base, emission, specColor;
        PackedColor flat;
        DrawBlend blend;
        float exponent, specStrength, diffuseK, envK;
    };

    // True when every particle drawn is a soft glow (kSoftRadius).
    bool PaintParticles(const View& v, ParticleSystem& ps, DrawList& out);
    void PaintSprite(const View& v, SpriteRenderer& s, DrawList& out);
    void PaintLine(const View& v, LineRenderer& l, DrawList& out);
    // One model's faces, shaded and sorted; built in parallel, then appended in order.
    struct Group {
        std::vector<Face> faces;
        std::vector<Shade> shades;
        std::vector<Tri> order;
        int meshes = 0, trianglesIn = 0;
    };
    void BuildGroup(const MeshRenderer* const* meshes, size_t count, Group& g) const;
    void CullMesh(const MeshRenderer& mr, Group& g) const;
    void ShadeFace(Face& face, const Shade& s, Vec3 eye) const;
    void AppendGroup(const View& v, const Group& g, DrawList& out);

    PaintStats stats_;
    std::vector<Item> items_;
    std::vector<Renderer*> run_;
    std::vector<const MeshRenderer*> meshes_;
    std::vector<Group> groups_;
    std::vector<std::pair<size_t, size_t>> groupRanges_;
    std::vector<Vec3> linePoints_;
};

}  // namespace eng
