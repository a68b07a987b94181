// Render cost per frame of a stress scene: 2,000 additive glow sprites, 200 lit meshes
// (24,000 triangles, half facing the camera), 2,000 particles and 30 text-like quads
// (stand-ins for the interface's labels, drawn by SDL in the overlay at output resolution).
//
//   Paint          the CPU part alone: culling, shading, sorting, building the draw list
//   Software       off-screen, on SDL's software renderer (headless runs)
//   Window         a window's accelerated renderer (OpenGL; llvmpipe under Xvfb),
//                  presented without vsync; skipped without a display (use xvfb-run)
// The world is drawn at the bounded internal resolution (at most 720 pixels tall) and
// scaled to the output; the "/full" variants draw it at the output's own size.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SoftRasterizer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace eng;

// A faceted rock of about 120 triangles, 2 units across.
MeshPtr RockMesh() {
    auto m = std::make_shared<Mesh>();
    SeededRandom rng(3);
    const int lat = 7, lon = 10;
    std::vector<Vec3> v;
    for (int i = 0; i <= lat; ++i)
        for (int j = 0; j < lon; ++j) {
            float th = kPi * float(i) / lat, ph = 2 * kPi * float(j) / lon;
            float r = (i == 0 || i == lat) ? 1.0f : rng.Range(0.8f, 1.1f);
            v.push_back({r * std::sin(th) * std::cos(ph), r * std::cos(th),
                         r * std::sin(th) * std::sin(ph)});
        }
    auto at = [&](int i, int j) { return v[size_t(i * lon + j % lon)]; };
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            if (i > 0) m->AddTriangle(at(i, j), at(i, j + 1), at(i + 1, j));
            if (i < lat - 1) m->AddTriangle(at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        }
    return m;
}

// Which parts of the stress scene to build (all by default; the breakdown runs one).
enum Parts { kMeshes = 1, kSprites = 2, kParticles = 4, kLabels = 8, kAll = 15 };

struct StressScene {
    Scene scene;
    std::vector<ParticleSystem*> systems;

    explicit StressScene(int parts = kAll) {
        Screen::Set(540, 960, 160);
        SeededRandom rng(1);
        Object* cam = scene.CreateObject("Main Camera");
        cam->SetPosition({0, 0, 10});
        cam->AddComponent<Camera>()->orthographicSize = 16;
        MeshPtr rock = RockMesh();
        for (int i = 0; i < ((parts & kMeshes) ? 200 : 0); ++i) {
            Object* o = scene.CreateObject("Enemy");
            o->SetPosition({rng.Range(-8.0f, 8.0f), rng.Range(-15.0f, 15.0f), 0});
            o->SetRotation(Quat::Euler(rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), 0));
            float s = rng.Range(0.6f, 1.2f);
            o->SetLocalScale({s, s, s});
            auto* mr = o->AddComponent<MeshRenderer>(rock);
            mr->GetMaterial().color = {rng.Value(), rng.Value(), rng.Value()};
            mr->GetMaterial().SetFloat("_Metallic", 0.5f);
            mr->GetMaterial().SetFloat("_Glossiness", 0.5f);
        }
        for (int i = 0; i < ((parts & kSprites) ? 2000 : 0); ++i) {
            Object* o = scene.CreateObject("Shot");
            o->SetPosition({rng.Range(-9.0f, 9.0f), rng.Range(-16.0f, 16.0f), 0});
            auto* s = o->AddComponent<SpriteRenderer>(SpriteShape::Glow);
            s->additive = true;
            s->size = {1.2f, 1.2f};
            s->color = {rng.Value(), rng.Value(), 1.0f};
        }
        // 20 systems of 100 live particles each.
        for (int i = 0; i < ((parts & kParticles) ? 20 : 0); ++i) {
            Object* o = scene.CreateObject("Vfx");
            o->SetPosition({rng.Range(-7.0f, 7.0f), rng.Range(-13.0f, 13.0f), 0});
            auto* ps = o->AddComponent<ParticleSystem>();
            ps->main.maxParticles = 100;
            ps->main.startLifetime = 100.0f;
            ps->main.startSpeed = {0.5f, 3.0f};
            ps->main.startSize = {0.3f, 1.0f};
            ps->main.drag = 1.0f;
            ps->shape.shape = ParticleSystem::Shape::Sphere;
            ps->emission.rateOverTime = 0;
            ps->colorOverLifetime.enabled = true;
            ps->colorOverLifetime.color = Gradient::Blend({1, 0.8f, 0.3f}, {1, 0.2f, 0.1f});
            ps->Emit(100);
            ps->Simulate(0.5f);
            systems.push_back(ps);
        }
    }
};

// 30 label-sized text-like quads at output resolution, drawn unscaled as rendered text is.
struct Labels {
    SDL_Renderer* renderer;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    explicit Labels(SDL_Renderer* r) : renderer(r) {}
    ~Labels() {
        if (texture) SDL_DestroyTexture(texture);
    }
    void Draw(SDL_Renderer* r, PixelRect area) {
        int lw = std::max(1, area.width / 3), lh = std::max(1, area.height / 30);
        if (!texture || lw != w || lh != h) {
            if (texture) SDL_DestroyTexture(texture);
            w = lw;
            h = lh;
            texture =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
            std::vector<uint32_t> px(size_t(w) * size_t(h));
            for (size_t i = 0; i < px.size(); ++i)
                px[i] = (i * 2654435761u) % 5 < 2 ? 0xFFFFFFFFu : 0u;
            SDL_UpdateTexture(texture, nullptr, px.data(), w * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        for (int i = 0; i < 30; ++i) {
            SDL_Rect dst{area.x + 10 + (i % 2) * area.width / 2,
                         area.y + 10 + (i / 2) * area.height / 16, w, h};
            SDL_RenderCopy(r, texture, nullptr, &dst);
        }
    }
};

// The painter alone, by thread count (its meshes are shaded in parallel).
void BM_Paint(benchmark::State& state) {
    StressScene s;
    WorldPainter painter;
    SoftRasterizer pool(int(state.range(0)));
    painter.parallelFor = [&pool](int n, const std::function<void(int)>& task) {
        pool.ParallelFor(n, task);
    };
    DrawList list;
    for (auto _ : state) {
        painter.Paint(s.scene, Camera::Main(), 405, 720, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["triangles"] = painter.Stats().trianglesDrawn;
    state.counters["batches"] = painter.Stats().batches;
}
BENCHMARK(BM_Paint)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The CPU rasterizer alone on the stress scene's draw list, by thread count.
void BM_Rasterize(benchmark::State& state) {
    StressScene s(int(state.range(1)));
    WorldPainter painter;
    DrawList list;
    painter.Paint(s.scene, Camera::Main(), 405, 720, list);
    SoftRasterizer raster(int(state.range(0)));
    std::vector<uint32_t> pixels(405 * 720);
    for (auto _ : state) {
        raster.Draw(list, SpriteAtlas::Get().Pixels(), list.clearColor, pixels.data(), 405, 720,
                    405 * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_Rasterize)
    ->ArgNames({"threads", "parts"})
    ->Args({1, kAll})
    ->Args({8, kAll})
    ->Args({1, kMeshes})
    ->Args({1, kSprites})
    ->Args({1, kParticles})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Scaling the world from its internal size to the output, by thread count.
void BM_Scale(benchmark::State& state) {
    const int w = int(state.range(1)), h = int(state.range(2));
    std::vector<uint32_t> src(405 * 720, 0xFF204060u), dst(size_t(w) * size_t(h));
    SoftRasterizer pool(int(state.range(0)));
    for (auto _ : state) {
        pool.Scale(src.data(), 405, 720, 405 * 4, dst.data(), w, h, w * 4);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_Scale)
    ->ArgNames({"threads", "w", "h"})
    ->Args({1, 540, 960})
    ->Args({8, 540, 960})
    ->Args({1, 1080, 1920})
    ->Args({8, 1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Scaling the world's soft glows, drawn at a quarter of the internal size each way, up
// to the internal size (405x720), on one thread.
void BM_ScaleSoftGlows(benchmark::State& state) {
    std::vector<uint32_t> src(102 * 180), dst(405 * 720);
    for (size_t i = 0; i < src.size(); ++i) src[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    SoftRasterizer pool(1);
    for (auto _ : state) {
        pool.Scale(src.data(), 102, 180, 102 * 4, dst.data(), 405, 720, 405 * 4);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_ScaleSoftGlows)->Unit(benchmark::kMicrosecond);

void BM_SimulateParticles(benchmark::State& state) {
    StressScene s(kParticles);
    // A steady state: each system emits 50 a second that live 2 seconds.
    for (ParticleSystem* ps : s.systems) {
        ps->main.startLifetime = 2.0f;
        ps->emission.rateOverTime = 50;
        for (int i = 0; i < 180; ++i) ps->Simulate(1.0f / 60.0f);
    }
    for (auto _ : state)
        for (ParticleSystem* ps : s.systems) ps->Simulate(1.0f / 60.0f);
    int alive = 0;
    for (ParticleSystem* ps : s.systems) alive += ps->ParticleCount();
    state.counters["particles"] = alive;
}
BENCHMARK(BM_SimulateParticles)->Unit(benchmark::kMicrosecond);

void RunRender(benchmark::State& state, SdlRenderer& r) {
    const bool full = state.range(2) != 0;
    const int parts = int(state.range(3));
    StressScene s(parts);
    r.SetWorldRaster(state.range(4) ? SdlRenderer::WorldRaster::Sdl
                                    : SdlRenderer::WorldRaster::Cpu);
    Labels labels(r.Native());
    if (parts & kLabels)
        r.overlay = [&labels](SDL_Renderer* sdl, PixelRect area) { labels.Draw(sdl, area); };
    if (full) r.SetMaxInternalHeight(100000);
    for (auto _ : state) {
        r.Render(s.scene);
        r.Present();
    }
    state.counters["internal_h"] = r.InternalHeight();
    state.counters["triangles"] = r.Stats().trianglesDrawn;
}

void BM_Software(benchmark::State& state) {
    auto r = SdlRenderer::CreateOffscreen(int(state.range(0)), int(state.range(1)));
    if (!r) {
        state.SkipWithError("no software renderer");
        return;
    }
    RunRender(state, *r);
}
// parts: 15 the whole scene; 1 meshes, 2 sprites, 4 particles, 8 labels alone, 0 nothing
// (clearing, scaling and presenting only).
// raster: 0 the CPU rasterizer, 1 SDL's own geometry drawing.
void RenderArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "full", "parts", "raster"});
    for (int raster : {0, 1}) {
        b->Args({540, 960, 0, kAll, raster});
        b->Args({1080, 1920, 0, kAll, raster});
        b->Args({1080, 1920, 1, kAll, raster});
        for (int part : {int(kMeshes), int(kSprites), int(kParticles), int(kLabels), 0})
            b->Args({540, 960, 0, part, raster});
        b->Args({1080, 1920, 0, kLabels, raster});
        b->Args({1080, 1920, 0, 0, raster});
    }
}
BENCHMARK(BM_Software)->Apply(RenderArgs)->Unit(benchmark::kMillisecond);

void BM_Window(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* window =
        SDL_CreateWindow("render_bench", 0, 0, int(state.range(0)), int(state.range(1)), 0);
    std::unique_ptr<SdlRenderer> r = window ? SdlRenderer::CreateForWindow(window, false) : nullptr;
    if (!r) {
        state.SkipWithError("no window renderer");
    } else {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(r->Native(), &info);
        state.SetLabel(info.name);
        RunRender(state, *r);
    }
    r.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_Window)->Apply(RenderArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
