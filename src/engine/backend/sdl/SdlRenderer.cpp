#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftRasterizer.h"
#include "engine/scene/Scene.h"

namespace eng {

// The painter's vertices go to SDL as they are.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

void LogSdl(const std::string& what) {
    Log::Warn("Renderer: " + what + " (" + SDL_GetError() + ")");
}

SDL_BlendMode ToSdl(DrawBlend b) {
    switch (b) {
        case DrawBlend::Opaque:
            return SDL_BLENDMODE_NONE;
        case DrawBlend::Alpha:
            return SDL_BLENDMODE_BLEND;
        case DrawBlend::Add:
            return SDL_BLENDMODE_ADD;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Color ToSdl(Color c) {
    PackedColor p = Pack(c);
    return {p.r, p.g, p.b, p.a};
}

// The atlas in the renderer's native 32-bit layout (ARGB8888).
SDL_Texture* UploadAtlas(SDL_Renderer* r) {
    const Image& img = SpriteAtlas::Get().Pixels();
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         img.width, img.height);
    if (!tex) {
        LogSdl("cannot create the sprite atlas; sprites and particles are not drawn");
        return nullptr;
    }
    std::vector<uint32_t> argb(size_t(img.width) * size_t(img.height));
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &img.rgba[i * 4];
        argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    SDL_UpdateTexture(tex, nullptr, argb.data(), img.width * 4);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

}  // namespace

void SdlRenderer::PrepareHints() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SetRasterThreads(0);
    if (!renderer_) {
        Log::Warn("Renderer: no SDL renderer given; nothing is drawn");
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    atlas_ = UploadAtlas(renderer_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync) {
    PrepareHints();
    if (!window) {
        Log::Warn("Renderer: no window to draw in");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                   (vsync ? Uint32(SDL_RENDERER_PRESENTVSYNC) : 0u);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        LogSdl("no accelerated renderer, drawing in software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        LogSdl("cannot create a renderer for the window");
        return nullptr;
    }
    auto out = std::make_unique<SdlRenderer>(r);
    out->ownsRenderer_ = true;
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
    PrepareHints();
    if (width <= 0 || height <= 0) {
        Log::Warn("Renderer: off-screen size " + std::to_string(width) + "x" +
                  std::to_string(height) + " is not positive");
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        LogSdl("cannot create the off-screen surface");
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        LogSdl("cannot create the software renderer");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto out = std::make_unique<SdlRenderer>(r);
    out->ownsRenderer_ = true;
    out->surface_ = surface;
    return out;
}

SdlRenderer::~SdlRenderer() {
    if (target_) SDL_DestroyTexture(target_);
    if (stream_) SDL_DestroyTexture(stream_);
    if (atlas_) SDL_DestroyTexture(atlas_);
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::OutputWidth() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

PixelRect SdlRenderer::OutputRect() const {
    if (outputRect_.width > 0 && outputRect_.height > 0) return outputRect_;
    return {0, 0, OutputWidth(), OutputHeight()};
}

void SdlRenderer::SetMaxInternalHeight(int pixels) {
    maxInternalHeight_ = std::max(16, pixels);
}

bool SdlRenderer::EnsureTarget(int w, int h) {
    if (target_ && targetW_ == w && targetH_ == h) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    targetW_ = w;
    targetH_ = h;
    if (!target_) {
        if (!targetFailed_)
            LogSdl("cannot create the world's target texture; drawing at full resolution");
        targetFailed_ = true;
        return false;
    }
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderer::Render(const Scene& scene) {
    Render(scene, Camera::Main());
}

void SdlRenderer::SetRasterThreads(int threads) {
    rasterizer_ = std::make_unique<SoftRasterizer>(threads);
    // The painter shades its meshes on the same threads.
    painter_.parallelFor = [r = rasterizer_.get()](int count,
                                                   const std::function<void(int)>& task) {
        r->ParallelFor(count, task);
    };
}

bool SdlRenderer::EnsureStream(int w, int h) {
    if (stream_ && streamW_ == w && streamH_ == h) return true;
    if (stream_) SDL_DestroyTexture(stream_);
    stream_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    streamW_ = w;
    streamH_ = h;
    if (!stream_) {
        if (!streamFailed_) LogSdl("cannot create the world's texture; SDL draws the world itself");
        streamFailed_ = true;
        return false;
    }
    SDL_SetTextureScaleMode(stream_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(stream_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderer::Render(const Scene& scene, const Camera* camera) {
    if (!renderer_) return;
    lastScene_ = &scene;
    lastCamera_ = camera;
    const PixelRect area = OutputRect();
    internalH_ = std::max(1, std::min(area.height, maxInternalHeight_));
    internalW_ = area.height > 0
                     ? std::max(1, int(std::lround(double(area.width) * internalH_ / area.height)))
                     : 1;
    painter_.Paint(scene, camera, internalW_, internalH_, list_);

    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_Color box = ToSdl(letterboxColor);
    SDL_SetRenderDrawColor(renderer_, box.r, box.g, box.b, 255);
    SDL_RenderClear(renderer_);
    if (raster_ != WorldRaster::Cpu || !RenderWorldCpu(area)) RenderWorldSdl(area);

    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    if (overlay) overlay(renderer_, area);
    if (!pendingScreenshot_.empty()) {
        std::string path = std::move(pendingScreenshot_);
        pendingScreenshot_.clear();
        SavePng(path);
    }
}

bool SdlRenderer::RenderWorldCpu(PixelRect area) {
    if (area.width <= 0 || area.height <= 0) return true;
    const bool inside = surface_ && area.x >= 0 && area.y >= 0 &&
                        area.x + area.width <= surface_->w && area.y + area.height <= surface_->h;
    if (inside) {
        // Off-screen: straight into the surface, scaled there on the rasterizer's threads.
        SDL_RenderFlush(renderer_);  // the letterbox clear, before the pixels are written
        if (SDL_LockSurface(surface_) != 0) return false;
        auto* base = static_cast<uint8_t*>(surface_->pixels) +
                     size_t(area.y) * size_t(surface_->pitch) + size_t(area.x) * 4;
        auto* dst = reinterpret_cast<uint32_t*>(base);
        if (internalW_ == area.width && internalH_ == area.height) {
            rasterizer_->Draw(list_, SpriteAtlas::Get().Pixels(), list_.clearColor, dst, internalW_,
                              internalH_, surface_->pitch);
        } else {
            world_.resize(size_t(internalW_) * size_t(internalH_));
            rasterizer_->Draw(list_, SpriteAtlas::Get().Pixels(), list_.clearColor, world_.data(),
                              internalW_, internalH_, internalW_ * 4);
            rasterizer_->Scale(world_.data(), internalW_, internalH_, internalW_ * 4, dst,
                               area.width, area.height, surface_->pitch);
        }
        SDL_UnlockSurface(surface_);
        return true;
    }
    if (!EnsureStream(internalW_, internalH_)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(stream_, nullptr, &pixels, &pitch) != 0) {
        if (!streamFailed_) LogSdl("cannot write the world's texture; SDL draws the world itself");
        streamFailed_ = true;
        return false;
    }
    rasterizer_->Draw(list_, SpriteAtlas::Get().Pixels(), list_.clearColor,
                      static_cast<uint32_t*>(pixels), internalW_, internalH_, pitch);
    SDL_UnlockTexture(stream_);
    const SDL_Rect dst{area.x, area.y, area.width, area.height};
    SDL_RenderCopy(renderer_, stream_, nullptr, &dst);
    return true;
}

void SdlRenderer::RenderWorldSdl(PixelRect area) {
    if (area.width <= 0 || area.height <= 0) return;
    const SDL_Rect dst{area.x, area.y, area.width, area.height};
    SDL_Color bg = ToSdl(list_.clearColor);
    bool scaled = internalH_ < area.height && EnsureTarget(internalW_, internalH_);
    if (scaled) {
        SDL_SetRenderTarget(renderer_, target_);
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
        Submit(list_);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, &dst);
        return;
    }
    // Without a target texture the world is drawn at the play area's own size; the draw
    // list was painted for the internal size, so paint it again for this one.
    if (internalW_ != area.width || internalH_ != area.height) {
        internalW_ = area.width;
        internalH_ = area.height;
        painter_.Paint(*lastScene_, lastCamera_, internalW_, internalH_, list_);
    }
    SDL_RenderSetViewport(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_Rect all{0, 0, area.width, area.height};
    SDL_RenderFillRect(renderer_, &all);
    Submit(list_);
    SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlRenderer::Submit(const eng::DrawList& list) {
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices.data());
    const int vertexCount = int(list.vertices.size());
    for (const DrawBatch& b : list.batches) {
        if (b.indexCount == 0) continue;
        SDL_Texture* tex = b.texture == DrawTexture::Atlas ? atlas_ : nullptr;
        if (b.texture == DrawTexture::Atlas && !tex) continue;
        if (tex)
            SDL_SetTextureBlendMode(tex, ToSdl(b.blend));
        else
            SDL_SetRenderDrawBlendMode(renderer_, ToSdl(b.blend));
        SDL_RenderGeometry(renderer_, tex, vertices, vertexCount,
                           list.indices.data() + b.firstIndex, b.indexCount);
    }
}

void SdlRenderer::Present() {
    if (renderer_ && !surface_) SDL_RenderPresent(renderer_);
}

bool SdlRenderer::ReadPixels(Image& out) {
    if (!renderer_) {
        Log::Warn("Renderer: cannot read pixels without a renderer");
        return false;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    int w = OutputWidth(), h = OutputHeight();
    Image img(w, h);
    if (w <= 0 || h <= 0 ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(),
                             w * 4) != 0) {
        LogSdl("cannot read the output back");
        return false;
    }
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    out = std::move(img);
    return true;
}

bool SdlRenderer::SavePng(const std::string& path) {
    Image img;
    if (!ReadPixels(img)) return false;
    return SavePng(img, path);
}

bool SdlRenderer::SavePng(const Image& img, const std::string& path) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width,
                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        LogSdl("cannot save the image " + path);
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Renderer: cannot write the image " + path + " (" + IMG_GetError() + ")");
        return false;
    }
    return true;
}

bool SdlRenderer::LoadPng(const std::string& path, Image& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Warn("Renderer: cannot read the image " + path + " (" + IMG_GetError() + ")");
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        LogSdl("cannot convert the image " + path);
        return false;
    }
    Image img(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    out = std::move(img);
    return true;
}

}  // namespace eng
