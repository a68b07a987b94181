#pragma once
// The SDL backend's renderer: draws the world of a scene, then the interface on top.
//
// Each frame, Render():
//   0. keeps the frame on screen when nothing changed: the world's draw list and the
//      interface's signature (`prepareOverlay`) are those of the frame shown, the output
//      has the same size and nothing invalidated it (an exposed or resized window, a lost
//      device; see Invalidate). Nothing is drawn then, and Present shows nothing new.
//      When only the interface changed, the world's last picture is used again; when the
//      game holds the world still (FramePolicy), it is not even painted. Where the world's
//      pixels are ours (a surface), the interface is drawn into a layer of its own only
//      when it changes, and laid over the world as it is copied in;
//   1. paints the world (WorldPainter) as the main camera sees it, at a bounded
//      internal resolution: the play area's own size, or at most
//      MaxInternalHeight() pixels tall keeping its proportions, into a texture
//      that is then scaled (linear filtering) into the play area; the world's cost
//      does not grow with the window. The world's pixels are drawn on the CPU by
//      SoftRasterizer (the default: the same pixels in a window and off-screen, and
//      the fastest way on a machine without a graphics card) or by SDL's own
//      geometry drawing (WorldRaster::Sdl, for a real GPU);
//   2. outside the play area the output is cleared to `letterboxColor`;
//   3. calls `overlay` (the interface painter) with the SDL renderer and the play
//      area, with the viewport reset to the whole output;
//   4. writes a requested screenshot.
// A static interface over a world of soft glows and small additive lights only (the menu
// over the star field: Motion::Ambient from FramePolicy, where the interface has a layer)
// is drawn in pieces: the glows are kept, drawn again when the interface changes and
// otherwise at most every kAmbientHoldSeconds (they drift by a pixel or two in that time),
// and each frame only the places the lights leave and reach are scaled and laid under the
// interface again. Those pixels are the ones a whole frame gives with the glows as kept.
// A window whose GL driver draws on the CPU itself (llvmpipe and the like), on a machine
// without a graphics device, or that has no accelerated renderer, is drawn through its window
// surface by SDL's software renderer: the world's pixels go straight into it (as off-screen,
// below), the interface on top, and presenting copies the surface to the display. One pass per
// frame, no GL pass to scale the world and redraw the interface; such a window has no vsync, so the
// platform's frame pacing keeps it to the display's rate.
// It does not present: call Present() afterwards. A screenshot reads the output
// back, so it must be taken after Render and before Present (RequestScreenshot
// does exactly that inside the next Render).
//
// Off-screen (headless runs, tests, benchmarks): CreateOffscreen draws with SDL's
// software renderer into a surface, which needs no video subsystem and no display;
// the world's pixels go straight into the surface and are scaled there on the
// rasterizer's threads.
//
// Threads: the rasterizer keeps a few worker threads (see SetRasterThreads), which
// also shade the meshes; they only read the scene, during Render.
//
// It is the SDL backend's FrameRenderer: the application makes one with CreateWithInterface
// (a window's, or off-screen for a headless run's screenshots) and holds it through that face.
//
// This header includes no SDL header, so code outside the backends can hold one.
// Main thread only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/SoftRasterizer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/WorldPainter.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace eng {

class Camera;
class Scene;
class UiPainter;

class SdlRenderer final : public FrameRenderer {
public:
    enum class WorldRaster { Cpu, Sdl };

    // Sets the SDL hints this renderer relies on (draw-call batching, linear scaling);
    // call before creating an SDL_Renderer yourself. The factories below call it.
    static void PrepareHints();

    // Draws with a renderer someone else owns and destroys (after this object).
    explicit SdlRenderer(SDL_Renderer* renderer);
    // A renderer for a window: accelerated, falling back to software; vsync when asked.
    // Null, with a log line, when neither can be made.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, bool vsync);
    // An off-screen renderer drawing into a width × height surface it owns.
    // Null, with a log line, when the size is not positive or memory runs out.
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);
    // CreateForWindow (vsync) or, without a window, CreateOffscreen at width × height, with
    // a UiPainter of its own drawing the interface over the world (destroyed before the
    // renderer). Null, with a log line, where those are.
    static std::unique_ptr<SdlRenderer> CreateWithInterface(SDL_Window* window, int width,
                                                            int height);

    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer() override;

    SDL_Renderer* Native() const { return renderer_; }
    bool IsSoftware() const { return software_; }
    // The whole output in pixels (window drawable or off-screen surface).
    int OutputWidth() const;
    int OutputHeight() const;

    // Where the play area goes in the output, in output pixels (origin top left).
    // An empty rectangle (the default) means the whole output.
    void SetOutputRect(PixelRect rect) override { outputRect_ = rect; }
    PixelRect OutputRect() const;
    // The world's internal resolution is at most this tall (pixels, ≥ 16; default 720).
    void SetMaxInternalHeight(int pixels);
    int MaxInternalHeight() const { return maxInternalHeight_; }
    // The internal resolution of the last Render.
    int InternalWidth() const { return internalW_; }
    int InternalHeight() const { return internalH_; }

    void SetWorldRaster(WorldRaster raster) { raster_ = raster; }
    WorldRaster GetWorldRaster() const { return raster_; }
    // Threads of the CPU rasterizer (0: SoftRasterizer::DefaultThreads); takes effect at once.
    void SetRasterThreads(int threads);
    // The rasterizer's workers are for frames that one thread cannot draw in good time:
    // each hand-off costs CPU, so a frame drawn alone in under kAloneSeconds is drawn
    // alone (a menu, a light scene, a fast machine). Given whether the last frame used
    // them, the wall time it took to draw and the threads it ran on, whether the next
    // frame uses the workers. Drawn with them, a frame is taken to cost `threads` times
    // its time alone; it goes back to one thread under half the mark, so a frame near
    // it does not switch back and forth.
    static constexpr double kAloneSeconds = 0.004;
    static bool UseWorkersNext(bool usedWorkers, double drawSeconds, int threads);
    // How long frames drawn in pieces keep the glows while they drift (seconds of Time's
    // clock): long enough to spare most frames the whole picture, short enough that no pixel
    // is more than a few levels from the whole frame's.
    static constexpr double kAmbientHoldSeconds = 0.5;
    // Whether the last Render drew in pieces, and how many pixels of the play area it wrote.
    bool DrewInPieces() const { return drewInPieces_; }
    int64_t PiecePixels() const { return piecePixels_; }

    Color letterboxColor = Color::Black();
    std::function<void(SDL_Renderer*, PixelRect playArea)> overlay;
    // Called before `overlay` in each Render: returns a signature of what the overlay will
    // draw (see UiPainter::Prepare). With an overlay and no prepareOverlay every frame is
    // drawn, since the renderer cannot tell whether the overlay changed.
    std::function<uint64_t(SDL_Renderer*, PixelRect playArea)> prepareOverlay;

    // The next Render draws even if nothing seems to have changed (the window's content
    // was lost). Any thread (SDL's event watch calls it).
    void Invalidate() override { redraw_ = true; }
    // Whether the last Render drew a new frame; false when it kept the one on screen.
    bool DrewFrame() const { return drewFrame_; }
    // Renders that kept the frame on screen, since this renderer was made.
    uint64_t KeptFrames() const { return keptFrames_; }
    // While the overlay draws into the interface's layer: draws the triangles (output
    // pixels, clipped to `clip` when given) on the CPU rasterizer's threads, far faster
    // than SDL's software renderer, and returns true; false at other times (the caller
    // draws them with SDL then).
    bool DrawShapes(const DrawVertex* vertices, int vertexCount, const int* indices, int indexCount,
                    const PixelRect* clip);
    // Whether the window is drawn through its surface (see above).
    bool DrawsToWindowSurface() const { return window_ != nullptr; }

    // Draws the scene through Camera::Main() (or `camera`), then the overlay.
    void Render(const Scene& scene) override;
    void Render(const Scene& scene, const Camera* camera);
    void Present() override;

    // Writes the output as last drawn to a PNG file. False, with one log line, on failure.
    bool SavePng(const std::string& path) override;
    // SavePng at the end of the next Render (the result is logged on failure only).
    void RequestScreenshot(std::string path) {
        pendingScreenshot_ = std::move(path);
        Invalidate();
    }
    // The output as last drawn, opaque RGBA. False, with one log line, on failure.
    bool ReadPixels(Image& out) override;
    // Writes an RGBA image (alpha kept) as PNG. False, with one log line, on failure.
    static bool SavePng(const Image& image, const std::string& path);
    // Decodes a PNG into RGBA. False, with one log line.
    static bool LoadPng(const std::string& path, Image& out);

    WorldPainter& Painter() { return painter_; }
    const PaintStats& Stats() const { return painter_.Stats(); }
    const DrawList& LastDrawList() const { return list_; }
    // The sprite atlas as a texture of this renderer (see SpriteAtlas for the texture
    // coordinates of each shape). Made when first asked for: where the world is drawn on
    // the CPU, SDL never needs it, and making it costs a few milliseconds at start-up.
    SDL_Texture* AtlasTexture();

private:
    bool EnsureTarget(int w, int h);
    bool EnsureStream(int w, int h);
    // The world pass drawn by the CPU rasterizer and copied into `area`; false when the
    // streaming texture cannot be had (the SDL path then draws instead).
    // A still world (the same draw list as the frame shown) is not drawn again.
    // With `withLayer`, the interface's layer is laid over the world as it is copied.
    bool RenderWorldCpu(PixelRect area, bool worldStill, bool withLayer);
    // Rasterizes the painted world into `pixels` (width × height, the internal size).
    void RasterWorld(const DrawList& list, uint32_t* pixels, int width, int height, int pitchBytes);
    // The world (world_) scaled into `dst` (the play area's size, `pitch` bytes a row),
    // with the interface's layer over it when asked, a band of rows at a time on the
    // workers.
    void ComposeWorld(PixelRect area, uint32_t* dst, int pitch, bool withLayer);
    // Draws the list's soft part alone into soft_ at its smaller size (softW_ × softH_ for
    // a world of width × height); false when the list has none or the size is too small.
    bool RasterSoft(const DrawList& list, int width, int height);
    // The soft part alone over the clear colour at width × height (drawn small and scaled
    // up); false, drawing nothing, where RasterSoft is.
    bool RasterGlows(const DrawList& list, uint32_t* pixels, int width, int height, int pitchBytes);
    // Whether the world's pixels can go straight into the surface at `area`.
    bool TakesPixels(PixelRect area) const;
    bool EnsureLayer(int w, int h);
    // The frame in pieces (see the top); false when this world does not suit them, and the
    // whole frame is drawn instead. `fresh` forces the kept picture to be made again.
    bool RenderAmbient(PixelRect area, bool fresh, bool fills, uint64_t overlaySig);
    // The layer's rows as runs (layerRuns_), for frames in pieces.
    void MakeLayerRuns(PixelRect area);
    void ClearLetterbox(bool fills);
    // The play area's top-left pixel in the (locked) surface; a row of the layer there.
    uint32_t* SurfaceAt(PixelRect area) const;
    const uint32_t* LayerRow(PixelRect area, int y) const;
    // The rectangles the lights (the list past its soft part) touch, in internal pixels
    // and in play-area pixels; false when there is a part that is not additive.
    bool CollectLights();
    uint64_t SoftSignature() const;
    void DrawLayer(PixelRect area);
    uint64_t WorldSignature() const;
    static bool DrawsOnCpu(SDL_Renderer* renderer);
    // Whether the machine shows a device GL could draw on (always true off desktop Linux).
    static bool HasGraphicsDevice();
    static int WatchEvent(void* self, SDL_Event* event);
    void RenderWorldSdl(PixelRect area);
    void Submit(const eng::DrawList& list);

    std::unique_ptr<UiPainter> interface_;  // CreateWithInterface's, destroyed first
    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    SDL_Surface* surface_ = nullptr;  // off-screen, or the window's surface
    bool ownsSurface_ = false;        // off-screen
    SDL_Window* window_ = nullptr;    // drawn through its surface
    bool watching_ = false;
    bool software_ = false;
    SDL_Texture* atlas_ = nullptr;
    bool atlasTried_ = false;
    SDL_Texture* target_ = nullptr;
    SDL_Texture* stream_ = nullptr;
    int streamW_ = 0, streamH_ = 0;
    bool streamFailed_ = false;
    WorldRaster raster_ = WorldRaster::Cpu;
    std::unique_ptr<SoftRasterizer> rasterizer_;
    // The world at its internal size, kept: a still world is scaled from it again when
    // only the interface over it changed.
    std::vector<uint32_t> world_;
    BilinearScale worldScale_;  // from the internal size to the play area's
    // What the frame on screen was drawn from.
    struct Shown {
        bool valid = false;
        PixelRect area;
        int outW = 0, outH = 0;
        uint64_t world = 0, overlay = 0;
    } shown_;
    std::atomic<bool> redraw_{false};
    // The interface drawn on its own (premultiplied ARGB, the output's size) by a software
    // renderer of its own, and per row of the play area the columns it covers.
    SDL_Surface* layer_ = nullptr;
    SDL_Renderer* layerRenderer_ = nullptr;
    bool layerValid_ = false;
    bool drawingLayer_ = false;
    DrawList shapes_;  // the overlay's shapes, for DrawShapes
    // The world's soft part (DrawList::softIndices) at 1 / kSoftDivisor of the internal
    // size: its list and its pixels.
    static constexpr int kSoftDivisor = 4;
    DrawList softList_;
    std::vector<uint32_t> soft_;
    int softW_ = 0, softH_ = 0;
    BilinearScale softScale_;  // from the soft part's size up to the internal size
    std::vector<std::pair<int, int>> layerSpans_;
    // The layer's rows as runs of columns [x0, x1), left to right: row y's are
    // layerRuns_[runStart_[y] .. runStart_[y + 1]).
    struct LayerRun {
        enum Kind : uint8_t { Opaque, One, Mixed };  // One: all of it `value`
        int x0, x1;
        uint32_t value;
        Kind kind;
    };
    std::vector<LayerRun> layerRuns_;
    std::vector<int> runStart_;
    // The frame in pieces: the glows alone at the internal size (world_ holds them with
    // the lights over them), and this frame's and the last frame's rectangles of lights,
    // in internal pixels and in the play area's (x0, y0, x1, y1).
    struct Piece {
        int x0, y0, x1, y1;
    };
    // Kept while frames are drawn in pieces: a whole frame (or a new play area, which is
    // one) ends them.
    struct Ambient {
        bool valid = false;
        SDL_Surface* surface = nullptr;
        double madeAt = 0;
        uint64_t soft = 0, overlay = 0;
    } ambient_;
    std::vector<uint32_t> ambientGlows_;
    std::vector<Piece> lightRects_, pieces_, lastLightRects_, lastPieces_;
    // Whether world_ is the world list_ draws (not one with glows held from before).
    bool worldFromList_ = false;
    bool drewInPieces_ = false;
    int64_t piecePixels_ = 0;
    bool drewFrame_ = false;
    uint64_t keptFrames_ = 0;
    bool useWorkers_ = true;  // the first frame draws everything
    int targetW_ = 0, targetH_ = 0;
    bool targetFailed_ = false;
    PixelRect outputRect_;
    int maxInternalHeight_ = 720;
    int internalW_ = 0, internalH_ = 0;
    std::string pendingScreenshot_;
    bool presented_ = false;
    const Scene* lastScene_ = nullptr;  // valid during Render only
    const Camera* lastCamera_ = nullptr;
    WorldPainter painter_;
    eng::DrawList list_;
};

}  // namespace eng
