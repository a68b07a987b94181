#pragma once
// Draws a DrawList into a 32-bit pixel buffer on the CPU, on several threads.
//
// Used for the world pass by the SDL backend (off-screen and in a window alike), so
// a headless screenshot shows exactly what the window shows. Triangles are filled
// by pixel centres with a consistent tie rule, so two triangles that share an edge
// never both cover a pixel on it (additive quads show no seam). Coloured triangles
// blend their three vertex colours; textured ones take the sprite atlas's alpha
// with bilinear filtering (the atlas is white, so the vertex colour is the colour).
// Axis-aligned quads of one colour, the usual sprite and particle, take a faster path.
//
// The target is split into bands of rows; each thread draws every primitive clipped
// to its bands, in list order, so the result does not depend on the thread count.
//
// Pixels: ARGB8888 (0xAARRGGBB in a uint32_t), rows `pitch` bytes apart; the alpha
// written is always 255, except by DrawBlend::Layer, which keeps a layer's alpha. Lifetime: the
// worker threads live as long as the rasterizer. Call from one thread at a time.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

struct Image;

// Bilinear scaling between two fixed sizes (both ARGB8888, the alpha written is 255), a
// band of destination rows at a time: a caller can lay something over the rows it has
// just scaled while they are still in cache, and several threads may scale bands of one
// picture at once. The column tables are made once per pair of sizes.
class BilinearScale {
public:
    BilinearScale() = default;
    BilinearScale(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

    int DstHeight() const { return dh_; }
    bool Fits(int srcWidth, int srcHeight, int dstWidth, int dstHeight) const {
        return sw_ == srcWidth && sh_ == srcHeight && dw_ == dstWidth && dh_ == dstHeight;
    }
    // Destination rows [y0, y1); `dst` is the whole destination picture.
    void Rows(const uint32_t* src, int srcPitchBytes, uint32_t* dst, int dstPitchBytes, int y0,
              int y1) const;
    // Columns [x0, x1) of destination row y into out[0 .. x1 − x0): the same pixels Rows
    // gives there, for a caller that needs a few small pieces of the picture.
    void Span(const uint32_t* src, int srcPitchBytes, int y, int x0, int x1, uint32_t* out) const;
    // The destination columns [x0, x1) whose pixels come from source columns [sx0, sx1)
    // only or in part (empty when none do); the same for rows.
    std::pair<int, int> ColumnsFrom(int sx0, int sx1) const;
    std::pair<int, int> RowsFrom(int sy0, int sy1) const;

private:
    // The upper source row of destination row y and the lower one's weight (0..256).
    void RowTaps(int y, int& row, int& weight) const;
    // One source row scaled to the destination's width, as 16-bit channels.
    void Across(const uint32_t* row, uint16_t* out) const;
    // Channel `ch` of destination column x scaled across from the source row `row` (bytes).
    int Across1(const uint8_t* row, int x, int ch) const;

    int sw_ = 0, sh_ = 0, dw_ = 0, dh_ = 0;
    std::vector<int> row_;            // the upper source row of each destination row
    std::vector<int16_t> rowWeight_;  // the lower row's weight (0..256)
    std::vector<int> column_;         // the left source column of each destination column
    std::vector<int> right_;          // its right-hand neighbour, the last column at the edge
    // Per destination column, the weights of the left and right source pixel (0..256) in
    // the lanes of a pixel pair.
    std::vector<std::array<int16_t, 8>> weights_;
    // An upscale by 3:4 (the world's 405 × 720 to a 540 × 960 window) repeats itself: from
    // column 1 on, each group of four destination columns reads four neighbouring source
    // pixels with the same weights as the first group. Across then reads each group's four
    // pixels at once instead of two per column; `groups_` is how many such groups there are
    // (0 for other sizes).
    int groups_ = 0;
    void FindGroups();
};

class SoftRasterizer {
public:
    // threads: 0 picks DefaultThreads(); 1 draws on the calling thread only.
    explicit SoftRasterizer(int threads = 0);

    // The cores this process may run on (its CPU affinity where the system has one).
    static int UsableCores();
    // One thread per usable core, the calling one included, at most kMaxDefaultThreads:
    // past that a frame of this size gains little time and costs more CPU in hand-offs.
    static int DefaultThreads();
    static constexpr int kMaxDefaultThreads = 4;
    SoftRasterizer(const SoftRasterizer&) = delete;
    SoftRasterizer& operator=(const SoftRasterizer&) = delete;
    ~SoftRasterizer();

    int Threads() const { return int(workers_.size()) + 1; }

    // Whether the workers take part (they do by default). Without them everything runs
    // on the calling thread, which spends less CPU in hand-offs: for work that one
    // thread does in good time.
    void UseWorkers(bool use) { useWorkers_ = use; }

    // Clears to `clear` and draws the list. `atlas` is the image that DrawTexture::Atlas
    // refers to (only its alpha is used).
    void Draw(const DrawList& list, const Image& atlas, Color clear, uint32_t* pixels, int width,
              int height, int pitchBytes);

    // Draws the list over what the pixels hold, without clearing them first, from index
    // `firstIndex` of its triangles on (a triangle's first index). With DrawBlend::Layer
    // batches the pixels are a layer whose alpha is kept.
    void DrawOnto(const DrawList& list, const Image& atlas, uint32_t* pixels, int width, int height,
                  int pitchBytes, int firstIndex = 0);

    // Scales a picture to another size with bilinear filtering (both ARGB8888).
    void Scale(const uint32_t* src, int srcWidth, int srcHeight, int srcPitchBytes, uint32_t* dst,
               int dstWidth, int dstHeight, int dstPitchBytes);
    // The same with the sizes' tables made once, for a caller that scales every frame.
    void Scale(const BilinearScale& plan, const uint32_t* src, int srcPitchBytes, uint32_t* dst,
               int dstPitchBytes);

    // Lays `count` premultiplied ARGB pixels over opaque ones: dst = over + dst·(1 − α).
    static void Over(uint32_t* dst, const uint32_t* over, int count);
    // The same with one pixel `over` laid over all `count` of them.
    static void OverOne(uint32_t* dst, uint32_t over, int count);

    // Runs task(0) .. task(count − 1) on the workers and this thread; returns when all are done.
    void ParallelFor(int count, const std::function<void(int)>& task);

private:
    struct Job;
    void DrawJob(const DrawList& list, const Image& atlas, uint32_t clear, bool clearFirst,
                 uint32_t* pixels, int width, int height, int pitchBytes, int firstIndex);
    void Work(const Job& job, int band) const;
    void WorkerLoop();

    std::unique_ptr<Job> jobStorage_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* task_ = nullptr;
    int taskCount_ = 0;
    int nextTask_ = 0;
    int tasksLeft_ = 0;
    uint64_t generation_ = 0;
    bool quit_ = false;
    bool useWorkers_ = true;

    // The atlas's alpha plane, copied once per atlas image.
    const Image* atlasSource_ = nullptr;
    std::vector<uint8_t> atlasAlpha_;
    int atlasW_ = 0, atlasH_ = 0;
};

}  // namespace eng
