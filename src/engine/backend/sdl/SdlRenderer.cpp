#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_opengl.h>
#ifdef __EMSCRIPTEN__
#include <SDL_image.h>
#else
#include <png.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/backend/sdl/UiPainter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/FramePolicy.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/SoftRasterizer.h"
#include "engine/scene/Scene.h"

namespace eng {

// The painter's vertices go to SDL as they are.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
// Submit casts the vertex array instead of copying it, so a changed layout has to stop the build
// here. Just the first member of each group is checked: the members after x, r and u must keep
// SDL's order and types too.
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
        case DrawBlend::Layer:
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
    // The texture is a copy taken when the renderer is constructed; later changes to the atlas's
    // pixels do not reach it. Submit draws from this copy, while RenderWorldCpu reads SpriteAtlas
    // directly.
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
        // ARGB8888 is defined on the 32-bit value, so shifts give the right result on either byte
        // order. The bytes 10 20 30 FF (hex, R G B A) become FF102030.
        argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    SDL_UpdateTexture(tex, nullptr, argb.data(), img.width * 4);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

}  // namespace

// SDL reads these hints when a renderer or a texture is created, so both factories call this
// first. The constructor does not: for a renderer made elsewhere, the hints must be set before it
// is made.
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
}

SDL_Texture* SdlRenderer::AtlasTexture() {
    if (!atlasTried_ && renderer_) {
        atlasTried_ = true;
        atlas_ = UploadAtlas(renderer_);
    }
    return atlas_;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync) {
    PrepareHints();
    if (!window) {
        Log::Warn("Renderer: no window to draw in");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                   (vsync ? Uint32(SDL_RENDERER_PRESENTVSYNC) : 0u);
    // Without a graphics device GL can only draw on the CPU; starting it just to find
    // that out would cost more than the whole first frame.
    const bool device = HasGraphicsDevice();
    if (!device)
        Log::Write(
            "Renderer: no graphics device; the frame is composed here and shown "
            "through the window surface");
    SDL_Renderer* r = device ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    bool windowSurface = !device;
    if (r && DrawsOnCpu(r)) {
        // A GL driver that draws on the CPU would scale the world and draw the interface
        // in a second full pass over the frame: compose the frame in our own pixels
        // instead and show it through the window's surface, one pass per frame.
        SDL_DestroyRenderer(r);
        r = nullptr;
        windowSurface = true;
    } else if (!r && device) {
        LogSdl("no accelerated renderer, drawing in software");
        windowSurface = true;
    }
    if (windowSurface) {
        // The window surface straight to the display, not through another GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        LogSdl("cannot create a renderer for the window");
        return nullptr;
    }
    auto out = std::make_unique<SdlRenderer>(r);
    out->ownsRenderer_ = true;
    if (windowSurface) out->window_ = window;
    SDL_AddEventWatch(&SdlRenderer::WatchEvent, out.get());
    out->watching_ = true;
    return out;
}

bool SdlRenderer::HasGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Mesa's drivers open a DRM node, NVIDIA's its own; with neither, only a software
    // rasterizer is left (or Mesa is told to use one).
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && *soft != '0')
        return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}

bool SdlRenderer::DrawsOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        return true;
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const auto* name = reinterpret_cast<const char*>(getString(GL_RENDERER));
    if (!name) return false;
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (std::strstr(name, cpu)) {
            Log::Write(std::string("Renderer: ") + name +
                       " draws on the CPU; the frame is composed here and shown through the "
                       "window surface");
            return true;
        }
    return false;
}

int SdlRenderer::WatchEvent(void* self, SDL_Event* event) {
    // Whatever uncovers, shows or resizes the window needs a new picture.
    if (event->type == SDL_WINDOWEVENT) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                static_cast<SdlRenderer*>(self)->Invalidate();
                break;
            default:
                break;
        }
    } else if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        static_cast<SdlRenderer*>(self)->Invalidate();
    }
    return 0;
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
    out->ownsSurface_ = true;
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateWithInterface(SDL_Window* window, int width,
                                                              int height) {
    auto renderer = window ? CreateForWindow(window, true) : CreateOffscreen(width, height);
    if (!renderer) return nullptr;
    renderer->interface_ = std::make_unique<UiPainter>();
    renderer->interface_->AttachTo(*renderer);
    return renderer;
}

SdlRenderer::~SdlRenderer() {
    // The painter's label textures belong to the SDL renderer.
    interface_.reset();
    if (watching_) SDL_DelEventWatch(&SdlRenderer::WatchEvent, this);
    if (layerRenderer_) SDL_DestroyRenderer(layerRenderer_);
    if (layer_) SDL_FreeSurface(layer_);
    if (target_) SDL_DestroyTexture(target_);
    if (stream_) SDL_DestroyTexture(stream_);
    if (atlas_) SDL_DestroyTexture(atlas_);
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (ownsSurface_ && surface_) SDL_FreeSurface(surface_);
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

// An outputRect_ with no positive size stands for the whole output.
PixelRect SdlRenderer::OutputRect() const {
    if (outputRect_.width > 0 && outputRect_.height > 0) return outputRect_;
    return {0, 0, OutputWidth(), OutputHeight()};
}

void SdlRenderer::SetMaxInternalHeight(int pixels) {
    maxInternalHeight_ = std::max(16, pixels);
}

// Keeps one target texture and makes it again when the size changes. After a failure target_ is
// null, so the next call tries again, but targetFailed_ lets the log line appear just once.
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
    // The world replaces what lies under it; with blending on, the target's alpha would let the
    // letterbox colour through.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderer::Render(const Scene& scene) {
    Render(scene, Camera::Main());
}

// painter_.parallelFor holds a bare pointer to the rasterizer, so the two must be replaced
// together, as here. Do not call this while a Paint or Draw is running.
void SdlRenderer::SetRasterThreads(int threads) {
    rasterizer_ = std::make_unique<SoftRasterizer>(threads);
    // The painter shades its meshes on the same threads.
    painter_.parallelFor = [r = rasterizer_.get()](int count,
                                                   const std::function<void(int)>& task) {
        r->ParallelFor(count, task);
    };
}

// Works like EnsureTarget, but with a streaming texture, which the CPU can lock and write.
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

uint64_t SdlRenderer::WorldSignature() const {
    // Everything the world pass draws from.
    FrameSignature sig;
    const uint32_t head[] = {uint32_t(internalW_), uint32_t(internalH_),
                             uint32_t(list_.batches.size()), uint32_t(raster_)};
    sig.Add(head, sizeof head);
    sig.Add(&list_.clearColor, sizeof list_.clearColor);
    for (const DrawBatch& b : list_.batches) {
        const uint32_t batch[] = {uint32_t(b.texture), uint32_t(b.blend), uint32_t(b.firstIndex),
                                  uint32_t(b.indexCount)};
        sig.Add(batch, sizeof batch);
    }
    sig.Add(list_.vertices.data(), list_.vertices.size() * sizeof(DrawVertex));
    sig.Add(list_.indices.data(), list_.indices.size() * sizeof(list_.indices[0]));
    return sig.Value();
}

void SdlRenderer::Render(const Scene& scene, const Camera* camera) {
    drewFrame_ = false;
    if (!renderer_) return;
    lastScene_ = &scene;
    lastCamera_ = camera;
    // The window's surface is made again after a resize; the software renderer follows it.
    if (window_) surface_ = SDL_GetWindowSurface(window_);
    const PixelRect area = OutputRect();
    const int outW = OutputWidth(), outH = OutputHeight();
    const bool sameOutput = shown_.valid && shown_.area.x == area.x && shown_.area.y == area.y &&
                            shown_.area.width == area.width && shown_.area.height == area.height &&
                            shown_.outW == outW && shown_.outH == outH;
    const bool redraw = redraw_.exchange(false);
    const uint64_t drawStart = SDL_GetPerformanceCounter();
    rasterizer_->UseWorkers(useWorkers_);
    // A world the game holds still keeps the picture drawn last; it is painted again only
    // when that picture is gone (a new size, a lost window).
    const bool holdWorld = FramePolicy::WorldStill() && sameOutput && !redraw;
    uint64_t worldSignature = shown_.world;
    if (!holdWorld) {
        internalH_ = std::max(1, std::min(area.height, maxInternalHeight_));
        internalW_ =
            area.height > 0
                ? std::max(1, int(std::lround(double(area.width) * internalH_ / area.height)))
                : 1;
        painter_.Paint(scene, camera, internalW_, internalH_, list_);
        worldSignature = WorldSignature();
    }

    // The interface goes into a layer of its own where the world's pixels are ours: it is
    // drawn only when it changes and laid over the world as pixels.
    const bool layered = overlay && prepareOverlay && TakesPixels(area) && EnsureLayer(outW, outH);
    SDL_Renderer* overlayTarget = layered ? layerRenderer_ : renderer_;
    const bool knowsOverlay = !overlay || prepareOverlay;
    const uint64_t overlaySignature = prepareOverlay ? prepareOverlay(overlayTarget, area) : 0;
    const bool worldStill = sameOutput && !redraw && shown_.world == worldSignature;
    const bool overlayStill = worldStill && knowsOverlay && shown_.overlay == overlaySignature;
    // Nothing new to show (the same world and interface as the frame on screen): keep it.
    if (overlayStill && pendingScreenshot_.empty()) {
        ++keptFrames_;
        return;
    }
    drewFrame_ = true;
    const bool layerStill =
        layered && layerValid_ && sameOutput && !redraw && shown_.overlay == overlaySignature;
    shown_ = {true, area, outW, outH, worldSignature, overlaySignature};

    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    // The letterbox; a layered frame that fills the whole output writes every pixel itself.
    const bool fills =
        layered && area.x == 0 && area.y == 0 && area.width == outW && area.height == outH;
    drewInPieces_ = false;
    piecePixels_ = 0;
    if (layered && !layerStill) DrawLayer(area);
    if (layered && FramePolicy::GetMotion() == Motion::Ambient &&
        RenderAmbient(area, redraw || !sameOutput, fills, overlaySignature)) {
        // drawn in pieces
    } else if (layered) {
        ambient_.valid = false;  // the whole output is drawn again
        // The menu's glows are made afresh when it comes back: a game does not keep them.
        if (FramePolicy::GetMotion() != Motion::Ambient)
            std::vector<uint32_t>().swap(ambientGlows_);
        ClearLetterbox(fills);
        RenderWorldCpu(area, worldStill, true);
    } else {
        ClearLetterbox(false);
        if (raster_ != WorldRaster::Cpu || !RenderWorldCpu(area, worldStill, false))
            RenderWorldSdl(area);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetViewport(renderer_, nullptr);
        if (overlay) overlay(renderer_, area);
    }
    const double drawSeconds =
        double(SDL_GetPerformanceCounter() - drawStart) / double(SDL_GetPerformanceFrequency());
    useWorkers_ = UseWorkersNext(useWorkers_, drawSeconds, rasterizer_->Threads());
    if (!pendingScreenshot_.empty()) {
        std::string path = std::move(pendingScreenshot_);
        pendingScreenshot_.clear();
        SavePng(path);
    }
}

bool SdlRenderer::UseWorkersNext(bool usedWorkers, double drawSeconds, int threads) {
    if (threads <= 1) return false;
    if (!usedWorkers) return drawSeconds > kAloneSeconds;
    return drawSeconds * threads > kAloneSeconds * 0.5;
}

bool SdlRenderer::DrawShapes(const DrawVertex* vertices, int vertexCount, const int* indices,
                             int indexCount, const PixelRect* clip) {
    if (!drawingLayer_ || !layer_ || vertexCount <= 0 || indexCount <= 0) return false;
    // What SDL's software renderer drew before these shapes goes first, so the order holds.
    SDL_RenderFlush(layerRenderer_);
    PixelRect box{0, 0, layer_->w, layer_->h};
    if (clip) {
        const int x0 = std::max(box.x, clip->x), y0 = std::max(box.y, clip->y);
        const int x1 = std::min(box.width, clip->x + clip->width);
        const int y1 = std::min(box.height, clip->y + clip->height);
        box = {x0, y0, x1 - x0, y1 - y0};
    }
    if (box.width <= 0 || box.height <= 0) return true;
    // The shapes in the clip rectangle's own coordinates, drawn into that part of the layer.
    shapes_.Clear();
    shapes_.vertices.assign(vertices, vertices + vertexCount);
    for (DrawVertex& v : shapes_.vertices) {
        v.x -= float(box.x);
        v.y -= float(box.y);
    }
    shapes_.indices.assign(indices, indices + indexCount);
    shapes_.batches.push_back({DrawTexture::None, DrawBlend::Layer, 0, indexCount});
    if (SDL_LockSurface(layer_) != 0) return false;
    auto* pixels =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(layer_->pixels) +
                                    size_t(box.y) * size_t(layer_->pitch) + size_t(box.x) * 4);
    rasterizer_->DrawOnto(shapes_, SpriteAtlas::Get().Pixels(), pixels, box.width, box.height,
                          layer_->pitch);
    SDL_UnlockSurface(layer_);
    return true;
}

bool SdlRenderer::TakesPixels(PixelRect area) const {
    // Our pixels are 0xAARRGGBB words; a surface of the same layout (with or without its
    // alpha) takes them as they are.
    return raster_ == WorldRaster::Cpu && surface_ &&
           (surface_->format->format == SDL_PIXELFORMAT_ARGB8888 ||
            surface_->format->format == SDL_PIXELFORMAT_RGB888) &&
           area.width > 0 && area.height > 0 && area.x >= 0 && area.y >= 0 &&
           area.x + area.width <= surface_->w && area.y + area.height <= surface_->h;
}

bool SdlRenderer::EnsureLayer(int w, int h) {
    if (layer_ && layer_->w == w && layer_->h == h) return layerRenderer_ != nullptr;
    // The overlay's textures belong to the layer's renderer: a new one makes it start over.
    if (layerRenderer_) SDL_DestroyRenderer(layerRenderer_);
    if (layer_) SDL_FreeSurface(layer_);
    layerRenderer_ = nullptr;
    layerValid_ = false;
    layer_ = w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)
                            : nullptr;
    if (layer_) layerRenderer_ = SDL_CreateSoftwareRenderer(layer_);
    if (!layerRenderer_) {
        if (layer_) LogSdl("cannot make the interface's layer; it is drawn every frame");
        if (layer_) SDL_FreeSurface(layer_);
        layer_ = nullptr;
        return false;
    }
    return true;
}

void SdlRenderer::DrawLayer(PixelRect area) {
    // Drawn over transparent black with alpha blending, the layer's colours come out
    // premultiplied by its alpha, ready to be laid over the world.
    SDL_FillRect(layer_, nullptr, 0);
    drawingLayer_ = true;
    overlay(layerRenderer_, area);
    drawingLayer_ = false;
    SDL_RenderFlush(layerRenderer_);
    // Per row of the play area, the columns the interface covers.
    layerSpans_.assign(size_t(area.height), {0, 0});
    for (int y = 0; y < area.height; ++y) {
        const uint32_t* row = LayerRow(area, y);
        int x0 = 0, x1 = area.width;
        while (x0 < x1 && (row[x0] >> 24) == 0) ++x0;
        while (x1 > x0 && (row[x1 - 1] >> 24) == 0) --x1;
        layerSpans_[size_t(y)] = {x0, x1};
    }
    runStart_.clear();  // made again when a frame in pieces needs them
    layerValid_ = true;
}

bool SdlRenderer::RenderWorldCpu(PixelRect area, bool worldStill, bool withLayer) {
    if (area.width <= 0 || area.height <= 0) return true;
    if (TakesPixels(area)) {
        // Straight into the surface (off-screen, or the window's own): the world at its
        // internal size, scaled on the rasterizer's threads a band of rows at a time, and
        // the interface laid over each band while it is in cache.
        const size_t pixels = size_t(internalW_) * size_t(internalH_);
        if (!worldStill || !worldFromList_ || world_.size() != pixels) {
            world_.resize(pixels);
            RasterWorld(list_, world_.data(), internalW_, internalH_, internalW_ * 4);
            worldFromList_ = true;
        }
        SDL_RenderFlush(renderer_);  // the letterbox clear, before the pixels are written
        if (SDL_LockSurface(surface_) != 0) return false;
        ComposeWorld(area, SurfaceAt(area), surface_->pitch, withLayer);
        SDL_UnlockSurface(surface_);
        return true;
    }
    const bool haveStream = stream_ && streamW_ == internalW_ && streamH_ == internalH_;
    if (!(worldStill && haveStream)) {
        if (!EnsureStream(internalW_, internalH_)) return false;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(stream_, nullptr, &pixels, &pitch) != 0) {
            if (!streamFailed_)
                LogSdl("cannot write the world's texture; SDL draws the world itself");
            streamFailed_ = true;
            return false;
        }
        RasterWorld(list_, static_cast<uint32_t*>(pixels), internalW_, internalH_, pitch);
        SDL_UnlockTexture(stream_);
    }
    const SDL_Rect dst{area.x, area.y, area.width, area.height};
    SDL_RenderCopy(renderer_, stream_, nullptr, &dst);
    return true;
}

void SdlRenderer::ClearLetterbox(bool fills) {
    if (fills) return;
    SDL_Color box = ToSdl(letterboxColor);
    SDL_SetRenderDrawColor(renderer_, box.r, box.g, box.b, 255);
    SDL_RenderClear(renderer_);
}

uint32_t* SdlRenderer::SurfaceAt(PixelRect area) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                       size_t(area.y) * size_t(surface_->pitch)) +
           area.x;
}

const uint32_t* SdlRenderer::LayerRow(PixelRect area, int y) const {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(layer_->pixels) +
                                             size_t(area.y + y) * size_t(layer_->pitch)) +
           area.x;
}

void SdlRenderer::ComposeWorld(PixelRect area, uint32_t* dst, int pitch, bool withLayer) {
    const bool scaled = internalW_ != area.width || internalH_ != area.height;
    if (scaled && !worldScale_.Fits(internalW_, internalH_, area.width, area.height))
        worldScale_ = BilinearScale(internalW_, internalH_, area.width, area.height);
    const int rowsPerTask = 32;
    rasterizer_->ParallelFor((area.height + rowsPerTask - 1) / rowsPerTask, [&](int task) {
        const int y0 = task * rowsPerTask, y1 = std::min(area.height, y0 + rowsPerTask);
        if (scaled) {
            worldScale_.Rows(world_.data(), internalW_ * 4, dst, pitch, y0, y1);
        } else {
            for (int y = y0; y < y1; ++y)
                std::memcpy(reinterpret_cast<uint8_t*>(dst) + size_t(y) * size_t(pitch),
                            world_.data() + size_t(y) * size_t(area.width), size_t(area.width) * 4);
        }
        if (!withLayer) return;
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) +
                                                    size_t(y) * size_t(pitch));
            const auto [x0, x1] = layerSpans_[size_t(y)];
            SoftRasterizer::Over(row + x0, LayerRow(area, y) + x0, x1 - x0);
        }
    });
}

bool SdlRenderer::CollectLights() {
    lightRects_.clear();
    pieces_.clear();
    const int soft = list_.softIndices;
    for (const DrawBatch& b : list_.batches)
        if (b.firstIndex + b.indexCount > soft && b.indexCount > 0 && b.blend != DrawBlend::Add)
            return false;
    const int w = internalW_, h = internalH_;
    const std::vector<int>& idx = list_.indices;
    // The pixels whose centres a triangle may cover (as the rasterizer counts them), bounds
    // kept within the picture first (a bound that is not a number as well).
    const float most = float(std::max(w, h)) + 1.0f;
    auto first = [most](float bound) {
        const float b = bound >= -1.0f ? std::min(bound, most) : -1.0f;
        return int(std::ceil(b - 0.5f));
    };
    for (size_t t = size_t(soft); t + 3 <= idx.size(); t += 3) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (size_t k = t; k < t + 3; ++k) {
            const DrawVertex& v = list_.vertices[size_t(idx[k])];
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        Piece r{std::max(0, first(x0)), std::max(0, first(y0)), std::min(w, first(x1) + 1),
                std::min(h, first(y1) + 1)};
        if (r.x0 >= r.x1 || r.y0 >= r.y1) continue;
        // The two halves of a quad share an edge: one rectangle for both.
        const bool half = t >= size_t(soft) + 3 && !lightRects_.empty() && idx[t] == idx[t - 3] &&
                          idx[t + 1] == idx[t - 1];
        if (half) {
            Piece& q = lightRects_.back();
            q = {std::min(q.x0, r.x0), std::min(q.y0, r.y0), std::max(q.x1, r.x1),
                 std::max(q.y1, r.y1)};
        } else {
            lightRects_.push_back(r);
        }
    }
    for (const Piece& r : lightRects_) {
        const auto [x0, x1] = worldScale_.ColumnsFrom(r.x0, r.x1);
        const auto [y0, y1] = worldScale_.RowsFrom(r.y0, r.y1);
        if (x0 < x1 && y0 < y1) pieces_.push_back({x0, y0, x1, y1});
    }
    return true;
}

uint64_t SdlRenderer::SoftSignature() const {
    FrameSignature sig;
    const int soft = std::min(list_.softIndices, int(list_.indices.size()));
    sig.Add(&list_.clearColor, sizeof list_.clearColor);
    sig.Add(&soft, sizeof soft);
    int vertices = 0;
    for (int i = 0; i < soft; ++i) vertices = std::max(vertices, list_.indices[size_t(i)] + 1);
    sig.Add(list_.indices.data(), size_t(soft) * sizeof(int));
    sig.Add(list_.vertices.data(), size_t(vertices) * sizeof(DrawVertex));
    return sig.Value();
}

void SdlRenderer::MakeLayerRuns(PixelRect area) {
    // Each row as runs: where it is opaque (nothing under it shows), where it is one
    // colour (laid over without reading the layer again), and the rest.
    layerRuns_.clear();
    runStart_.assign(size_t(area.height) + 1, 0);
    constexpr int kLongRun = 8;  // shorter runs of one colour go with the rest
    for (int y = 0; y < area.height; ++y) {
        const uint32_t* row = LayerRow(area, y);
        const size_t first = layerRuns_.size();
        auto add = [&](int a, int b, LayerRun::Kind kind, uint32_t value) {
            if (kind == LayerRun::Mixed && layerRuns_.size() > first &&
                layerRuns_.back().kind == LayerRun::Mixed && layerRuns_.back().x1 == a) {
                layerRuns_.back().x1 = b;
                return;
            }
            layerRuns_.push_back({a, b, value, kind});
        };
        for (int x = 0; x < area.width;) {
            const uint32_t v = row[x];
            int end = x + 1;
            if ((v >> 24) == 255) {
                while (end < area.width && (row[end] >> 24) == 255) ++end;
                add(x, end, end - x >= kLongRun ? LayerRun::Opaque : LayerRun::Mixed, 0);
            } else {
                while (end < area.width && row[end] == v) ++end;
                add(x, end, end - x >= kLongRun ? LayerRun::One : LayerRun::Mixed, v);
            }
            x = end;
        }
        runStart_[size_t(y) + 1] = int(layerRuns_.size());
    }
}

bool SdlRenderer::RenderAmbient(PixelRect area, bool fresh, bool fills, uint64_t overlaySig) {
    if (!TakesPixels(area) || !layer_) return false;
    if (runStart_.size() != size_t(area.height) + 1) MakeLayerRuns(area);
    if (!worldScale_.Fits(internalW_, internalH_, area.width, area.height))
        worldScale_ = BilinearScale(internalW_, internalH_, area.width, area.height);
    if (!CollectLights()) return false;
    int64_t lit = 0;
    for (const Piece& p : pieces_) lit += int64_t(p.x1 - p.x0) * (p.y1 - p.y0);
    // Lights over much of the picture are drawn for less as a whole frame.
    if (lit * 4 > int64_t(area.width) * area.height) return false;

    const double now = Time::SinceLevelLoadPrecise();
    const uint64_t soft = SoftSignature();
    const size_t internalPixels = size_t(internalW_) * size_t(internalH_);
    const bool held = now >= ambient_.madeAt && now - ambient_.madeAt < kAmbientHoldSeconds;
    const bool remake = fresh || !ambient_.valid || ambient_.surface != surface_ ||
                        ambient_.overlay != overlaySig || ambientGlows_.size() != internalPixels ||
                        world_.size() != internalPixels || (ambient_.soft != soft && !held);
    if (remake) {
        // The glows alone at the internal size, as a whole frame draws them under the rest.
        ambientGlows_.resize(internalPixels);
        if (!RasterGlows(list_, ambientGlows_.data(), internalW_, internalH_, internalW_ * 4))
            rasterizer_->Draw(DrawList(), SpriteAtlas::Get().Pixels(), list_.clearColor,
                              ambientGlows_.data(), internalW_, internalH_, internalW_ * 4);
        world_ = ambientGlows_;
        lastLightRects_.clear();
        lastPieces_.clear();
    } else {
        // The glows again where the last frame's lights were.
        for (const Piece& r : lastLightRects_)
            for (int y = r.y0; y < r.y1; ++y) {
                const size_t at = size_t(y) * size_t(internalW_) + size_t(r.x0);
                std::copy_n(ambientGlows_.data() + at, size_t(r.x1 - r.x0), world_.data() + at);
            }
    }
    // The lights over the glows: the world as a whole frame has it, but for glows that
    // may be up to kAmbientHoldSeconds old.
    rasterizer_->DrawOnto(list_, SpriteAtlas::Get().Pixels(), world_.data(), internalW_, internalH_,
                          internalW_ * 4, list_.softIndices);
    worldFromList_ = remake || ambient_.soft == soft;

    if (remake) ClearLetterbox(fills);
    SDL_RenderFlush(renderer_);  // the letterbox clear, before the pixels are written
    if (SDL_LockSurface(surface_) != 0) {
        ambient_.valid = false;
        return false;
    }
    const int pitch = surface_->pitch;
    uint32_t* out = SurfaceAt(area);
    int64_t written = 0;
    if (remake) {
        ComposeWorld(area, out, pitch, true);
        written = int64_t(area.width) * area.height;
    } else {
        // Where the last frame's lights were and where this frame's are, the world scaled
        // and the interface laid over it, as a whole frame does there: a piece at a time,
        // its rows one below the other (read at a steady stride, which the processor
        // fetches ahead of), each row run by run of the interface's. Where the interface is
        // opaque the picture is its own and stays; where it is one colour, that is laid over.
        for (const std::vector<Piece>* list : {&lastPieces_, &pieces_})
            for (const Piece& p : *list)
                for (int y = p.y0; y < p.y1; ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                                            size_t(y) * size_t(pitch));
                    const LayerRun* runs = layerRuns_.data() + runStart_[size_t(y)];
                    const LayerRun* end = layerRuns_.data() + runStart_[size_t(y) + 1];
                    const LayerRun* run = std::upper_bound(
                        runs, end, p.x0, [](int x, const LayerRun& r) { return x < r.x1; });
                    for (; run != end && run->x0 < p.x1; ++run) {
                        if (run->kind == LayerRun::Opaque) continue;
                        const int x0 = std::max(p.x0, run->x0), x1 = std::min(p.x1, run->x1);
                        worldScale_.Span(world_.data(), internalW_ * 4, y, x0, x1, row + x0);
                        if (run->kind == LayerRun::One)
                            SoftRasterizer::OverOne(row + x0, run->value, x1 - x0);
                        else
                            SoftRasterizer::Over(row + x0, LayerRow(area, y) + x0, x1 - x0);
                        written += x1 - x0;
                    }
                }
    }
    SDL_UnlockSurface(surface_);
    std::swap(lastPieces_, pieces_);
    std::swap(lastLightRects_, lightRects_);
    if (remake) ambient_ = {true, surface_, now, soft, overlaySig};
    drewInPieces_ = true;
    piecePixels_ = written;
    return true;
}

bool SdlRenderer::RasterSoft(const DrawList& list, int width, int height) {
    const int soft = list.softIndices;
    softW_ = (width + kSoftDivisor - 1) / kSoftDivisor;
    softH_ = (height + kSoftDivisor - 1) / kSoftDivisor;
    if (soft <= 0 || softW_ < 8 || softH_ < 8) return false;
    // The soft glows over the clear colour at the smaller size, their vertices scaled the
    // way Scale maps pixel centres back.
    softList_.Clear();
    softList_.filtered = true;  // the sprites' copies were picked for the larger size
    const float kx = float(softW_) / float(width), ky = float(softH_) / float(height);
    softList_.vertices = list.vertices;
    for (DrawVertex& v : softList_.vertices) {
        v.x *= kx;
        v.y *= ky;
    }
    softList_.indices.assign(list.indices.begin(), list.indices.begin() + soft);
    for (const DrawBatch& b : list.batches) {
        if (b.firstIndex >= soft) break;
        softList_.batches.push_back(b);
        softList_.batches.back().indexCount = std::min(b.indexCount, soft - b.firstIndex);
    }
    soft_.resize(size_t(softW_) * size_t(softH_));
    rasterizer_->Draw(softList_, SpriteAtlas::Get().Pixels(), list.clearColor, soft_.data(), softW_,
                      softH_, softW_ * 4);
    return true;
}

bool SdlRenderer::RasterGlows(const DrawList& list, uint32_t* pixels, int width, int height,
                              int pitchBytes) {
    if (!RasterSoft(list, width, height)) return false;
    if (!softScale_.Fits(softW_, softH_, width, height))
        softScale_ = BilinearScale(softW_, softH_, width, height);
    rasterizer_->Scale(softScale_, soft_.data(), softW_ * 4, pixels, pitchBytes);
    return true;
}

void SdlRenderer::RasterWorld(const DrawList& list, uint32_t* pixels, int width, int height,
                              int pitchBytes) {
    const Image& atlas = SpriteAtlas::Get().Pixels();
    // The soft glows, and the rest of the world over them; a world without any in one pass.
    if (RasterGlows(list, pixels, width, height, pitchBytes))
        rasterizer_->DrawOnto(list, atlas, pixels, width, height, pitchBytes, list.softIndices);
    else
        rasterizer_->Draw(list, atlas, list.clearColor, pixels, width, height, pitchBytes);
}

void SdlRenderer::RenderWorldSdl(PixelRect area) {
    if (area.width <= 0 || area.height <= 0) return;
    const SDL_Rect dst{area.x, area.y, area.width, area.height};
    SDL_Color bg = ToSdl(list_.clearColor);
    // The target is made only when the internal height is below the area's. At equal heights the
    // widths are equal too, and the list fits as painted.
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
        // This overwrites the internal size for the rest of the frame; the next Render works it
        // out afresh.
        painter_.Paint(*lastScene_, lastCamera_, internalW_, internalH_, list_);
    }
    // The viewport shifts the list's coordinates, which start at the play area's corner, into
    // place and clips drawing to the area.
    SDL_RenderSetViewport(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_Rect all{0, 0, area.width, area.height};
    // A filled rectangle respects the viewport, whereas SDL_RenderClear would ignore it and paint
    // over the letterbox bars. Blending is off so that the colour replaces what is there.
    SDL_RenderFillRect(renderer_, &all);
    Submit(list_);
    SDL_RenderSetViewport(renderer_, nullptr);
}

void SdlRenderer::Submit(const eng::DrawList& list) {
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices.data());
    const int vertexCount = int(list.vertices.size());
    for (const DrawBatch& b : list.batches) {
        if (b.indexCount == 0) continue;
        SDL_Texture* tex = b.texture == DrawTexture::Atlas ? AtlasTexture() : nullptr;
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
    if (!renderer_ || ownsSurface_ || !drewFrame_) return;
    SDL_RenderPresent(renderer_);
    if (!presented_) {
        // The wall-clock moment the first picture reached the window, for scripts/measure
        // to subtract its launch time from.
        presented_ = true;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%lld.%06ld", static_cast<long long>(now.tv_sec),
                      now.tv_nsec / 1000);
        Log::Write(std::string("Renderer: first frame on screen at wall clock ") + stamp);
    }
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

#ifndef __EMSCRIPTEN__
namespace {
// libpng's simplified interface: 8-bit RGBA in, the order Image keeps its bytes in.
png_image PngOf(const Image& img) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(img.width);
    png.height = png_uint_32(img.height);
    png.format = PNG_FORMAT_RGBA;
    return png;
}
}  // namespace

bool SdlRenderer::SavePng(const Image& img, const std::string& path) {
    png_image png = PngOf(img);
    if (img.width <= 0 || img.height <= 0 ||
        !png_image_write_to_file(&png, path.c_str(), 0, img.rgba.data(), img.width * 4, nullptr)) {
        Log::Error("Renderer: cannot write the image " + path + " (" +
                   (png.warning_or_error ? png.message : "no pixels") + ")");
        png_image_free(&png);
        return false;
    }
    return true;
}

bool SdlRenderer::LoadPng(const std::string& path, Image& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        Log::Warn("Renderer: cannot read the image " + path + " (" + png.message + ")");
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    // A picture the game could hold at all: at most 16384 pixels a side.
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        Log::Warn("Renderer: cannot read the image " + path + " (" + std::to_string(png.width) +
                  "x" + std::to_string(png.height) + " pixels)");
        png_image_free(&png);
        return false;
    }
    Image img(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, img.rgba.data(), img.width * 4, nullptr)) {
        Log::Warn("Renderer: cannot read the image " + path + " (" + png.message + ")");
        png_image_free(&png);
        return false;
    }
    out = std::move(img);
    return true;
}
#else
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

#endif

}  // namespace eng
