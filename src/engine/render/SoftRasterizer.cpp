#include "engine/render/SoftRasterizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The scaler's widest loops and the laying of the interface over the world also come in
// 256-bit AVX2 steps, picked at run time on the processors that have it (the same integer
// arithmetic, so the same pixels).
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#define VELKARO_SCALE_AVX2 1
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/core/Threads.h"
#include "engine/render/Image.h"

namespace eng {
namespace {

// Rows in one task of the final pass. A height of 100 gives 7 bands, the last with 4 rows.
constexpr int kBandRows = 16;

// One primitive after set-up: an axis-aligned rectangle of one colour, or a triangle.
struct Prim {
    bool rect;
    bool textured;
    // Set for triangles only and looks at colour alone, so a textured triangle can be flat too.
    bool flat;  // triangle of one colour
    DrawBlend blend;
    int y0, y1;  // rows covered, [y0, y1)
    // Rect: pixel columns [x0, x1); u at the centre of column x is u0 + du·x, v likewise by row.
    int x0, x1;
    // Relative to pixel column 0 and row 0, not to the rectangle's corner, so clipping x0 or y0
    // needs no change here.
    float u0, du, v0, dv;
    PackedColor color;
    // Triangle: three edge functions E = A·x + B·y + C, positive inside, and attribute
    // planes f = c + dx·x + dy·y for r, g, b, a, u, v. For A ≠ 0 an edge crosses row y at
    // x = bound[k][0] + bound[k][1]·y; a shared edge gives both triangles the same bound.
    float e[3][3];
    float bound[3][2];
    float plane[6][3];
};

// The first pixel whose centre is at or right of (below) `bound`.
inline int FirstAtOrAfter(float bound) {
    // A centre lies at x + 0.5: a bound of 2.5 gives pixel 2, a bound of 2.6 gives ceil(2.1) = 3.
    // The same function gives the first pixel and the exclusive end of a span, so neighbours that
    // share a bound neither overlap nor leave a gap.
    return int(std::ceil(bound - 0.5f));
}

// The channels are not masked: a value outside 0..255 would spill into the neighbouring channel,
// so callers clamp first.
inline uint32_t Opaque(int r, int g, int b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// x·a / 255, rounded, for 0..255 operands.
inline int Mul255(int x, int a) {
    // Divides by 255 without a division: 255·255 + 128 = 65153, plus 65153 >> 8 = 254 makes 65407,
    // and >> 8 gives 255. Full alpha therefore keeps a colour exactly.
    int t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

inline void Blend(uint32_t& dst, int r, int g, int b, int a, DrawBlend mode) {
    if (mode == DrawBlend::Opaque) {
        dst = Opaque(r, g, b);
        return;
    }
    int dr = int(dst >> 16 & 0xFF), dg = int(dst >> 8 & 0xFF), db = int(dst & 0xFF);
    if (mode == DrawBlend::Layer) {
        const int k = 255 - a;
        const int da = a + Mul255(int(dst >> 24), k);
        dst = uint32_t(da) << 24 | uint32_t(Mul255(r, a) + Mul255(dr, k)) << 16 |
              uint32_t(Mul255(g, a) + Mul255(dg, k)) << 8 | uint32_t(Mul255(b, a) + Mul255(db, k));
        return;
    }
    if (mode == DrawBlend::Add) {
        dr = std::min(255, dr + Mul255(r, a));
        dg = std::min(255, dg + Mul255(g, a));
        db = std::min(255, db + Mul255(b, a));
    } else {
        dr = Mul255(r, a) + Mul255(dr, 255 - a);
        dg = Mul255(g, a) + Mul255(dg, 255 - a);
        db = Mul255(b, a) + Mul255(db, 255 - a);
    }
    dst = Opaque(dr, dg, db);
}

struct Texture {
    const uint8_t* alpha;
    int w, h;

    // Bilinear alpha at texture coordinates u, v (0..1 over the whole atlas).
    int Sample(float u, float v) const {
        // Texture coordinates far outside 0..1 (or broken) come from slivers; pin them.
        if (!(u > -1.0f)) u = -1.0f;
        // The negated comparisons are also true for NaN, so a broken coordinate becomes −1 at the
        // first test instead of reaching the conversion to int.
        if (!(u < 2.0f)) u = 2.0f;
        if (!(v > -1.0f)) v = -1.0f;
        if (!(v < 2.0f)) v = 2.0f;
        // Texel centres lie at half steps, hence the − 0.5: with w = 4, u = 0.5 gives fx = 1.5,
        // half of texel 1 and half of texel 2.
        float fx = u * float(w) - 0.5f, fy = v * float(h) - 0.5f;
        int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        int wx = int((fx - float(ix)) * 256.0f), wy = int((fy - float(iy)) * 256.0f);
        // Both neighbours are clamped, so the border texel repeats outwards: u = 0 gives ix = −1,
        // and x0 and x1 are both 0. It takes floor above to get there, as a plain cast would round
        // −0.5 to 0.
        int x0 = std::clamp(ix, 0, w - 1), x1 = std::clamp(ix + 1, 0, w - 1);
        int y0 = std::clamp(iy, 0, h - 1), y1 = std::clamp(iy + 1, 0, h - 1);
        const uint8_t* r0 = alpha + size_t(y0) * size_t(w);
        const uint8_t* r1 = alpha + size_t(y1) * size_t(w);
        int top = r0[x0] * (256 - wx) + r0[x1] * wx;
        int bottom = r1[x0] * (256 - wx) + r1[x1] * wx;
        // The four weights add up to 256·256 = 65536, so 1 << 15 is one half for rounding, and
        // four texels of 255 give 255 again.
        return (top * (256 - wy) + bottom * wy + (1 << 15)) >> 16;
    }
};

bool SameColor(const DrawVertex& a, const DrawVertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// An axis-aligned rectangle a-b-c-d (as AddQuad gives it) of one colour whose texture
// coordinates follow its axes; false for anything else.
bool SetupRect(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d,
               bool textured, Prim& p) {
    if (!SameColor(a, b) || !SameColor(a, c) || !SameColor(a, d)) return false;
    // The comparisons are exact: a corner that is off by the smallest amount sends the quad down
    // the triangle path, which can draw any shape.
    bool horizontalFirst = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
    bool verticalFirst = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
    if (!horizontalFirst && !verticalFirst) return false;
    // The two corners that differ in x (same y), and the two that differ in y (same x).
    const DrawVertex& xa = a;
    // When the outline starts with a vertical side, b differs from a in y and d differs in x, so
    // the two swap roles.
    const DrawVertex& xb = horizontalFirst ? b : d;
    const DrawVertex& ya = a;
    const DrawVertex& yb = horizontalFirst ? d : b;
    if (textured) {
        // u must change along x only and v along y only.
        const DrawVertex& opposite = c;
        // The corner opposite a must combine the u of xb with the v of yb. A sprite turned by 90
        // degrees in the atlas fails here and is drawn as triangles; a mirrored one passes and
        // gets a negative du or dv.
        if (xa.v != xb.v || ya.u != yb.u || opposite.u != xb.u || opposite.v != yb.v) return false;
    }
    // Caught before the divisions below. Returning true makes Draw consume all six indices and
    // then drop the empty row range; false would hand them on as triangles.
    if (xa.x == xb.x || ya.y == yb.y) {
        p.rect = true;
        p.y0 = p.y1 = 0;
        return true;  // empty
    }
    float left = std::min(xa.x, xb.x), right = std::max(xa.x, xb.x);
    float top = std::min(ya.y, yb.y), bottom = std::max(ya.y, yb.y);
    p.rect = true;
    // Start and end round alike: a quad that ends at x = 10.3 has x1 = 10, and one that begins
    // there has x0 = 10.
    p.x0 = FirstAtOrAfter(left);
    p.x1 = FirstAtOrAfter(right);
    p.y0 = FirstAtOrAfter(top);
    p.y1 = FirstAtOrAfter(bottom);
    p.color = {a.r, a.g, a.b, a.a};
    p.du = (xb.u - xa.u) / (xb.x - xa.x);
    // Moves the start from the corner to the centre of column 0. For x from 10 to 20 and u from 0
    // to 1, du is 0.1 and u0 is −0.95, so column 10 gets 0.05, half a pixel inside the edge.
    p.u0 = xa.u + (0.5f - xa.x) * p.du;
    p.dv = (yb.v - ya.v) / (yb.y - ya.y);
    p.v0 = ya.v + (0.5f - ya.y) * p.dv;
    return true;
}

// Fills in everything but `textured` and `blend`, which Draw has set. On false the primitive is
// not usable, and the caller must give it an empty row range.
bool SetupTriangle(const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2, Prim& p,
                   int height) {
    const DrawVertex* v[3] = {&v0, &v1, &v2};
    float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
    // Twice the signed area. The negated test also rejects NaN coordinates.
    if (!(std::fabs(area) > 1e-8f)) return false;
    // Either winding is accepted: the sign flips the edge functions of a clockwise or
    // anticlockwise triangle so that inside is positive.
    float sign = area > 0 ? 1.0f : -1.0f;
    // Edge k runs from vertex k+1 to k+2 and is positive on the side of vertex k.
    for (int k = 0; k < 3; ++k) {
        const DrawVertex& a = *v[(k + 1) % 3];
        const DrawVertex& b = *v[(k + 2) % 3];
        // For (0,0), (4,0), (0,4), edge 0 is −4x − 4y + 16: it is 0 at (4,0) and (0,4), and 16,
        // the value of `area`, at vertex 0.
        p.e[k][0] = (a.y - b.y) * sign;
        p.e[k][1] = (b.x - a.x) * sign;
        p.e[k][2] = (a.x * b.y - b.x * a.y) * sign;
    }
    // Edge k is zero on its edge and equals ±area at vertex k; normalised it is vertex k's
    // barycentric weight.
    for (int k = 0; k < 3; ++k)
        if (p.e[k][0] != 0) {
            // The neighbour across an edge has its end points swapped, which negates A, B and C
            // together; the quotients cancel that, so both triangles round the same crossing. A
            // horizontal edge has no crossing and is tested by its sign in Work.
            p.bound[k][0] = -p.e[k][2] / p.e[k][0];
            p.bound[k][1] = -p.e[k][1] / p.e[k][0];
        }
    // Measured from the stored coefficients, not taken from `area`, because C can lose digits when
    // the coordinates are large. One value serves all three edges, as each equals |area| at its
    // own vertex.
    float ek = p.e[0][0] * v0.x + p.e[0][1] * v0.y + p.e[0][2];
    if (!(std::fabs(ek) > 1e-8f)) return false;
    float inv = 1.0f / ek;
    float w[3][3];
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) w[k][j] = p.e[k][j] * inv;
    float attr[3][6];
    for (int k = 0; k < 3; ++k)
        attr[k][0] = v[k]->r, attr[k][1] = v[k]->g, attr[k][2] = v[k]->b, attr[k][3] = v[k]->a,
        attr[k][4] = v[k]->u, attr[k][5] = v[k]->v;
    // An attribute is the sum of the corner values times their weights. The weights are linear in
    // x and y, so the sum folds into one plane that Work can step along a row.
    for (int f = 0; f < 6; ++f)
        for (int j = 0; j < 3; ++j)
            p.plane[f][j] = attr[0][f] * w[0][j] + attr[1][f] * w[1][j] + attr[2][f] * w[2][j];
    p.rect = false;
    p.flat = SameColor(v0, v1) && SameColor(v0, v2);
    p.color = {v0.r, v0.g, v0.b, v0.a};
    float top = std::min({v0.y, v1.y, v2.y}), bottom = std::max({v0.y, v1.y, v2.y});
    // Clipped to the target, so a triangle above or below it ends with y0 >= y1 and no band takes
    // it. The end is one row generous; Work decides from the edges whether a row has anything to
    // fill.
    p.y0 = std::max(0, FirstAtOrAfter(top));
    p.y1 = std::min(height, FirstAtOrAfter(bottom) + 1);
    return true;
}

}  // namespace

struct SoftRasterizer::Job {
    std::vector<Prim> prims;
    std::vector<int> triangleFirst;         // per primitive: first index of a triangle, or −1
    std::vector<std::pair<int, int>> rows;  // per primitive: rows [y0, y1) it covers
    // Per band of rows: the primitives that reach it, in list order (a band need not
    // look at the others).
    std::vector<std::vector<int>> bands;
    Texture texture{nullptr, 1, 1};
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    uint32_t clear = 0;
    bool clearFirst = true;
    bool filtered = false;  // DrawList::filtered
};

int SoftRasterizer::UsableCores() {
#if defined(__linux__)
    // The cores this process may run on (taskset, cgroups, a phone's little cores), not
    // all the machine has: more threads than those only take turns on them.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

int SoftRasterizer::DefaultThreads() {
    return std::clamp(UsableCores(), 1, kMaxDefaultThreads);
}

SoftRasterizer::SoftRasterizer(int threads) : jobStorage_(std::make_unique<Job>()) {
    if (!kThreadsAvailable) threads = 1;
    if (threads <= 0) threads = DefaultThreads();
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

SoftRasterizer::~SoftRasterizer() {
    {
        // Setting the flag under the mutex closes the gap between a worker's test of the condition
        // and its going to sleep; without it the wake-up could be missed and join would hang.
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

// Holds the mutex at all times except while sleeping or running a task, so the counters need no
// atomics.
void SoftRasterizer::WorkerLoop() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // `seen` stops a worker from spinning on a job it has already helped with. One that sleeps
        // through several jobs just joins the current one.
        wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        // task_ is null when the worker wakes after the job has finished.
        while (task_ && nextTask_ < taskCount_) {
            int index = nextTask_++;
            // Read before unlocking. The function stays alive during the call because this task
            // still counts in tasksLeft_, and ParallelFor does not return until that is 0.
            const std::function<void(int)>* task = task_;
            lock.unlock();
            (*task)(index);
            lock.lock();
            if (--tasksLeft_ == 0) done_.notify_all();
        }
    }
}

void SoftRasterizer::ParallelFor(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    if (workers_.empty() || count == 1 || !useWorkers_) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    taskCount_ = count;
    nextTask_ = 0;
    tasksLeft_ = count;
    ++generation_;
    wake_.notify_all();
    while (nextTask_ < taskCount_) {
        int index = nextTask_++;
        lock.unlock();
        task(index);
        lock.lock();
        --tasksLeft_;
    }
    done_.wait(lock, [&] { return tasksLeft_ == 0; });
    task_ = nullptr;
}

void SoftRasterizer::Draw(const DrawList& list, const Image& atlas, Color clear, uint32_t* pixels,
                          int width, int height, int pitchBytes) {
    PackedColor c = Pack(clear);
    DrawJob(list, atlas, Opaque(c.r, c.g, c.b), true, pixels, width, height, pitchBytes, 0);
}

void SoftRasterizer::DrawOnto(const DrawList& list, const Image& atlas, uint32_t* pixels, int width,
                              int height, int pitchBytes, int firstIndex) {
    DrawJob(list, atlas, 0, false, pixels, width, height, pitchBytes, firstIndex);
}

void SoftRasterizer::DrawJob(const DrawList& list, const Image& atlas, uint32_t clear,
                             bool clearFirst, uint32_t* pixels, int width, int height,
                             int pitchBytes, int firstIndex) {
    if (!pixels || width <= 0 || height <= 0) return;
    if (&atlas != atlasSource_ || atlas.width != atlasW_ || atlas.height != atlasH_) {
        atlasSource_ = &atlas;
        atlasW_ = atlas.width;
        atlasH_ = atlas.height;
        atlasAlpha_.resize(size_t(atlasW_) * size_t(atlasH_));
        for (size_t i = 0; i < atlasAlpha_.size(); ++i) atlasAlpha_[i] = atlas.rgba[i * 4 + 3];
    }
    Job& job = *jobStorage_;  // reused between frames for its buffers
    job.texture = {atlasAlpha_.empty() ? nullptr : atlasAlpha_.data(), std::max(1, atlasW_),
                   std::max(1, atlasH_)};
    job.pixels = pixels;
    job.width = width;
    job.height = height;
    job.pitch = pitchBytes;
    job.clear = clear;
    job.clearFirst = clearFirst;
    job.filtered = list.filtered;

    // Primitives in list order: rectangles are found and set up here (cheaply);
    // triangles are set up below, on all threads.
    job.prims.clear();
    job.triangleFirst.clear();
    const auto& vs = list.vertices;
    const auto& ix = list.indices;
    for (const DrawBatch& batch : list.batches) {
        const bool textured = batch.texture == DrawTexture::Atlas;
        if (textured && !job.texture.alpha) continue;
        const int end = batch.firstIndex + batch.indexCount;
        for (int i = std::max(batch.firstIndex, firstIndex); i + 2 < end;) {
            Prim p;
            p.textured = textured;
            p.blend = batch.blend;
            const size_t k = size_t(i);
            if (i + 5 < end && ix[k] == ix[k + 3] && ix[k + 2] == ix[k + 4] &&
                SetupRect(vs[size_t(ix[k])], vs[size_t(ix[k + 1])], vs[size_t(ix[k + 2])],
                          vs[size_t(ix[k + 5])], textured, p)) {
                i += 6;
                p.x0 = std::max(0, p.x0);
                p.x1 = std::min(width, p.x1);
                p.y0 = std::max(0, p.y0);
                p.y1 = std::min(height, p.y1);
                if (p.x0 >= p.x1 || p.y0 >= p.y1) continue;
                job.triangleFirst.push_back(-1);
            } else {
                job.triangleFirst.push_back(i);
                i += 3;
            }
            job.prims.push_back(p);
        }
    }
    const int count = int(job.prims.size());
    job.rows.resize(size_t(count));
    const int chunk = 1024;
    ParallelFor((count + chunk - 1) / chunk, [&](int task) {
        const int last = std::min(count, (task + 1) * chunk);
        for (int n = task * chunk; n < last; ++n) {
            Prim& p = job.prims[size_t(n)];
            const int first = job.triangleFirst[size_t(n)];
            if (first >= 0) {
                const size_t k = size_t(first);
                if (!SetupTriangle(vs[size_t(ix[k])], vs[size_t(ix[k + 1])], vs[size_t(ix[k + 2])],
                                   p, height))
                    p.y0 = p.y1 = 0;
            }
            job.rows[size_t(n)] = {p.y0, p.y1};
        }
    });

    const int bandCount = (height + kBandRows - 1) / kBandRows;
    job.bands.resize(size_t(bandCount));
    for (std::vector<int>& band : job.bands) band.clear();
    for (int n = 0; n < count; ++n) {
        const auto [y0, y1] = job.rows[size_t(n)];
        if (y0 >= y1) continue;
        const int last = std::min(bandCount - 1, (y1 - 1) / kBandRows);
        for (int band = std::max(0, y0 / kBandRows); band <= last; ++band)
            job.bands[size_t(band)].push_back(n);
    }

    // Draw the bands of rows: the workers and this thread take them one by one.
    ParallelFor(bandCount, [&](int band) { Work(job, band); });
}

namespace {

// One premultiplied pixel `o` (its alpha neither 0 nor 255) laid over the opaque `d`.
inline uint32_t OverPixel(uint32_t d, uint32_t o) {
    const uint32_t k = 255 - (o >> 24);
    // Two channels at a time in 16-bit lanes: red and blue, then green.
    uint32_t rb = (d & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = (d & 0x0000FF00u) * k + 0x00008000u;
    g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    const uint32_t sum_rb = (o & 0x00FF00FFu) + rb, sum_g = (o & 0x0000FF00u) + g;
    // Premultiplied colours never pass 255 with their alpha's complement; clamp anyway.
    const uint32_t r = std::min<uint32_t>(sum_rb >> 16 & 0x1FF, 255),
                   b = std::min<uint32_t>(sum_rb & 0x1FF, 255),
                   gg = std::min<uint32_t>(sum_g >> 8 & 0x1FF, 255);
    return 0xFF000000u | r << 16 | gg << 8 | b;
}

#if defined(__SSE2__)
// Four premultiplied pixels `o` laid over four opaque ones `d`, with what each lets
// through (255 − α) in the 16-bit lanes of the first two pixels (klo) and the last two
// (khi); rounded as OverPixel rounds.
inline __m128i Over4(__m128i d, __m128i o, __m128i klo, __m128i khi) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    auto keep = [&](__m128i channels, __m128i k) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, k), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i kept = _mm_packus_epi16(keep(_mm_unpacklo_epi8(d, zero), klo),
                                          keep(_mm_unpackhi_epi8(d, zero), khi));
    return _mm_or_si128(_mm_adds_epu8(kept, o), _mm_set1_epi32(int(0xFF000000u)));
}

// Four premultiplied pixels laid over four opaque ones, in place.
inline void Over4At(uint32_t* dst, const uint32_t* over) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over));
    const __m128i alphas = _mm_srli_epi32(o, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) return;
    // Opaque interface (buttons, bars) hides what is under it.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(255))) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), o);
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // 255 − α in every 16-bit lane of its pixel.
    const __m128i a16 = _mm_packs_epi32(alphas, alphas);
    const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
    const __m128i klo = _mm_sub_epi16(full, _mm_unpacklo_epi32(pairs, pairs));
    const __m128i khi = _mm_sub_epi16(full, _mm_unpackhi_epi32(pairs, pairs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), Over4(d, o, klo, khi));
}
#endif

#if defined(VELKARO_SCALE_AVX2)
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Over4 on eight pixels, each 128-bit lane four of them.
__attribute__((target("avx2"))) inline __m256i Over8(__m256i d, __m256i o, __m256i klo,
                                                     __m256i khi) {
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128);
    const __m256i tlo =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), klo), half);
    const __m256i thi =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), khi), half);
    const __m256i kept =
        _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(tlo, _mm256_srli_epi16(tlo, 8)), 8),
                            _mm256_srli_epi16(_mm256_add_epi16(thi, _mm256_srli_epi16(thi, 8)), 8));
    return _mm256_or_si256(_mm256_adds_epu8(kept, o), _mm256_set1_epi32(int(0xFF000000u)));
}

// OverOne's pixels [0, 8·n).
__attribute__((target("avx2"))) void OverOneAvx2(uint32_t* dst, uint32_t over, int n) {
    const __m256i k = _mm256_set1_epi16(short(255 - (over >> 24))),
                  o = _mm256_set1_epi32(int(over));
    for (int i = 0; i < n; ++i, dst += 8) {
        auto* at = reinterpret_cast<__m256i*>(dst);
        _mm256_storeu_si256(at, Over8(_mm256_loadu_si256(at), o, k, k));
    }
}

// Over's pixels [0, 8·n): eight at a time where all eight are laid with some alpha and
// not all opaque; where either half is clear or opaque, the two halves as Over4At does.
__attribute__((target("avx2"))) void OverAvx2(uint32_t* dst, const uint32_t* over, int n) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255),
                  opaque = _mm256_set1_epi32(255);
    for (int i = 0; i < n; ++i, dst += 8, over += 8) {
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over));
        const __m256i alphas = _mm256_srli_epi32(o, 24);
        const unsigned none = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, zero)));
        if (none == 0xFFFFFFFFu) continue;  // the common case: nothing laid here
        const unsigned all = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, opaque)));
        if ((none & 0xFFFFu) == 0xFFFFu || (none >> 16) == 0xFFFFu || (all & 0xFFFFu) == 0xFFFFu ||
            (all >> 16) == 0xFFFFu) {
            Over4At(dst, over);
            Over4At(dst + 4, over + 4);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
        const __m256i a16 = _mm256_packs_epi32(alphas, alphas);
        const __m256i pairs = _mm256_unpacklo_epi16(a16, a16);
        const __m256i klo = _mm256_sub_epi16(full, _mm256_unpacklo_epi32(pairs, pairs));
        const __m256i khi = _mm256_sub_epi16(full, _mm256_unpackhi_epi32(pairs, pairs));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), Over8(d, o, klo, khi));
    }
}
#endif

}  // namespace

void SoftRasterizer::OverOne(uint32_t* dst, uint32_t over, int count) {
    const uint32_t a = over >> 24;
    if (a == 0 || count <= 0) return;
    if (a == 255) {
        std::fill_n(dst, count, over);
        return;
    }
    int x = 0;
#if defined(__SSE2__)
#if defined(VELKARO_SCALE_AVX2)
    if (HasAvx2()) {
        OverOneAvx2(dst, over, count / 8);
        x = count / 8 * 8;
    }
#endif
    const __m128i k = _mm_set1_epi16(short(255 - a)), o = _mm_set1_epi32(int(over));
    for (; x + 4 <= count; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(dst + x);
        _mm_storeu_si128(at, Over4(_mm_loadu_si128(at), o, k, k));
    }
#endif
    for (; x < count; ++x) dst[x] = OverPixel(dst[x], over);
}

void SoftRasterizer::Over(uint32_t* dst, const uint32_t* over, int count) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, with the same rounding as the one-pixel path below.
#if defined(VELKARO_SCALE_AVX2)
    if (HasAvx2()) {
        OverAvx2(dst, over, count / 8);
        x = count / 8 * 8;
    }
#endif
    for (; x + 4 <= count; x += 4) Over4At(dst + x, over + x);
#endif
    for (; x < count; ++x) {
        const uint32_t o = over[x];
        const uint32_t a = o >> 24;
        if (a == 0) continue;
        dst[x] = a == 255 ? o : OverPixel(dst[x], o);
    }
}

BilinearScale::BilinearScale(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
    : sw_(srcWidth), sh_(srcHeight), dw_(dstWidth), dh_(dstHeight) {
    if (sw_ <= 0 || sh_ <= 0 || dw_ <= 0 || dh_ <= 0) return;
    column_.resize(size_t(dw_));
    right_.resize(size_t(dw_));
    weights_.resize(size_t(dw_));
    for (int x = 0; x < dw_; ++x) {
        float fx =
            std::clamp((float(x) + 0.5f) * float(sw_) / float(dw_) - 0.5f, 0.0f, float(sw_ - 1));
        int ix = std::min(int(fx), sw_ - 1);
        const int16_t w = int16_t(ix + 1 < sw_ ? int((fx - float(ix)) * 256.0f) : 0);
        const int16_t v = int16_t(256 - w);
        column_[size_t(x)] = ix;
        right_[size_t(x)] = std::min(ix + 1, sw_ - 1);
        weights_[size_t(x)] = {v, v, v, v, w, w, w, w};
    }
    row_.resize(size_t(dh_));
    rowWeight_.resize(size_t(dh_));
    for (int y = 0; y < dh_; ++y) {
        const float fy =
            std::clamp((float(y) + 0.5f) * float(sh_) / float(dh_) - 0.5f, 0.0f, float(sh_ - 1));
        const int iy = std::min(int(fy), sh_ - 1);
        row_[size_t(y)] = iy;
        rowWeight_[size_t(y)] = int16_t(iy + 1 < sh_ ? int((fy - float(iy)) * 256.0f) : 0);
    }
    FindGroups();
}

void BilinearScale::FindGroups() {
    // The first group's columns 1..4 take the source pairs (0, 1), (1, 2), (2, 3), (2, 3);
    // group k takes the same pairs shifted by 3k, with the same weights.
    constexpr int kLeft[4] = {0, 1, 2, 2};
    groups_ = 0;
    for (int k = 0; 4 * k + 4 < dw_ && 3 * k + 3 < sw_; ++k) {
        for (int j = 0; j < 4; ++j) {
            const size_t x = size_t(4 * k + 1 + j);
            if (column_[x] != 3 * k + kLeft[j] || right_[x] != column_[x] + 1 ||
                weights_[x] != weights_[size_t(1 + j)])
                return;
        }
        groups_ = k + 1;
    }
}

#if defined(__SSE2__)
namespace {

// Destination columns x and x + 1 scaled across from `row`, as 16-bit channels: each from
// its left and right source pixel (the scale's tables) with their weights.
inline __m128i Across2(const uint32_t* row, const std::vector<int>& column,
                       const std::vector<int>& right,
                       const std::vector<std::array<int16_t, 8>>& weights, int x) {
    const __m128i zero = _mm_setzero_si128();
    auto pair = [&](int i) {
        const __m128i l = _mm_cvtsi32_si128(int(row[column[size_t(i)]]));
        const __m128i r = _mm_cvtsi32_si128(int(row[right[size_t(i)]]));
        return _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_unpacklo_epi32(l, r), zero),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights[size_t(i)].data())));
    };
    const __m128i v0 = pair(x), v1 = pair(x + 1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(v0, v1), _mm_unpackhi_epi64(v0, v1)), 8);
}

}  // namespace
#endif

#if defined(VELKARO_SCALE_AVX2)
namespace {

// Groups [k, k + 2·n) of the 3:4 upscale, two at a time: each 128-bit lane does what the
// SSE2 loop in Across does for one group.
__attribute__((target("avx2"))) void AcrossGroupsAvx2(const uint32_t* row, uint16_t* out, int k,
                                                      int n, const int16_t* weight1,
                                                      const int16_t* weight2,
                                                      const int16_t* weight3,
                                                      const int16_t* weight4) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w1 =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weight1)));
    const __m256i w2 =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weight2)));
    const __m256i w3 =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weight3)));
    const __m256i w4 =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weight4)));
    for (int i = 0; i < n; ++i, k += 2) {
        const __m256i p = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 3 * k))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 3 * k + 3)), 1);
        const __m256i p01 = _mm256_unpacklo_epi8(p, zero), p23 = _mm256_unpackhi_epi8(p, zero);
        const __m256i p12 = _mm256_unpacklo_epi64(_mm256_unpackhi_epi64(p01, p01), p23);
        const __m256i a1 = _mm256_mullo_epi16(p01, w1), a2 = _mm256_mullo_epi16(p12, w2);
        const __m256i a3 = _mm256_mullo_epi16(p23, w3), a4 = _mm256_mullo_epi16(p23, w4);
        const __m256i first = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_unpacklo_epi64(a1, a2), _mm256_unpackhi_epi64(a1, a2)), 8);
        const __m256i second = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_unpacklo_epi64(a3, a4), _mm256_unpackhi_epi64(a3, a4)), 8);
        uint16_t* at = out + (4 * k + 1) * 4;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                            _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 16),
                            _mm256_permute2x128_si256(first, second, 0x31));
    }
}

// Pixels [0, 8·n) of a destination row from its two rows scaled across, as the SSE2 loop
// in Rows makes them; packing works within 128-bit lanes, so the quarters are put back
// in order.
__attribute__((target("avx2"))) void DownAvx2(const uint16_t* a, const uint16_t* b, int wy,
                                              uint32_t* out, int n) {
    const __m256i w1 = _mm256_set1_epi16(short(wy)), w0 = _mm256_set1_epi16(short(256 - wy));
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    for (int i = 0; i < n; ++i, a += 32, b += 32, out += 8) {
        const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
        const __m256i p1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 16));
        const __m256i q0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
        const __m256i q1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 16));
        const __m256i v0 = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(p0, w0), _mm256_mullo_epi16(q0, w1)), 8);
        const __m256i v1 = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(p1, w0), _mm256_mullo_epi16(q1, w1)), 8);
        const __m256i px = _mm256_permute4x64_epi64(_mm256_packus_epi16(v0, v1), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(px, opaque));
    }
}

}  // namespace
#endif

int BilinearScale::Across1(const uint8_t* row, int x, int ch) const {
    const int w = weights_[size_t(x)][4];
    return (row[size_t(column_[size_t(x)]) * 4 + size_t(ch)] * (256 - w) +
            row[size_t(right_[size_t(x)]) * 4 + size_t(ch)] * w) >>
           8;
}

void BilinearScale::Across(const uint32_t* row, uint16_t* out) const {
    // Each destination column from its two source pixels, as 16-bit channels (b, g, r, a).
    const int dw = dw_;
    const auto* bytes = reinterpret_cast<const uint8_t*>(row);
    int x = 0;
#if defined(__SSE2__)
    if (groups_ > 0) {
        // Column 0 alone, then four columns from four source pixels at a time, each as the
        // pairs below would make it (the same products, sums and shifts).
        for (int ch = 0; ch < 4; ++ch) out[ch] = uint16_t(Across1(bytes, 0, ch));
        const __m128i zero = _mm_setzero_si128();
        auto weight = [&](int j) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights_[size_t(j)].data()));
        };
        const __m128i w1 = weight(1), w2 = weight(2), w3 = weight(3), w4 = weight(4);
        auto columns = [](__m128i a, __m128i b) {  // [l·v | r·w] of two columns: their values
            return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)),
                                  8);
        };
        int k = 0;
#if defined(VELKARO_SCALE_AVX2)
        if (HasAvx2()) {
            AcrossGroupsAvx2(row, out, 0, groups_ / 2, weights_[1].data(), weights_[2].data(),
                             weights_[3].data(), weights_[4].data());
            k = groups_ / 2 * 2;
        }
#endif
        for (; k < groups_; ++k) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 3 * k));
            const __m128i p01 = _mm_unpacklo_epi8(p, zero), p23 = _mm_unpackhi_epi8(p, zero);
            const __m128i p12 = _mm_unpacklo_epi64(_mm_unpackhi_epi64(p01, p01), p23);
            uint16_t* at = out + (4 * k + 1) * 4;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                             columns(_mm_mullo_epi16(p01, w1), _mm_mullo_epi16(p12, w2)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8),
                             columns(_mm_mullo_epi16(p23, w3), _mm_mullo_epi16(p23, w4)));
        }
        x = 4 * groups_ + 1;
    }
    for (; x + 2 <= dw; x += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4),
                         Across2(row, column_, right_, weights_, x));
#endif
    for (; x < dw; ++x)
        for (int ch = 0; ch < 4; ++ch) out[x * 4 + ch] = uint16_t(Across1(bytes, x, ch));
}

void BilinearScale::Rows(const uint32_t* src, int srcPitchBytes, uint32_t* dst, int dstPitchBytes,
                         int y0, int y1) const {
    if (!src || !dst || column_.empty()) return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, dh_);
    const int dw = dw_;
    // Scaled across first, each source row once (an upscale uses a row for several
    // destination rows), then each destination row blended from two of them, a run of
    // 16-bit channels with no look-ups.
    // Kept per thread: bands of every frame use it.
    thread_local std::vector<uint16_t> rows;
    rows.resize(size_t(dw) * 8);
    uint16_t* held[2] = {rows.data(), rows.data() + size_t(dw) * 4};
    int heldRow[2] = {-1, -1};
    auto across = [&](int r) -> const uint16_t* {
        for (int i = 0; i < 2; ++i)
            if (heldRow[i] == r) return held[i];
        // Replace the row that is not the other one this destination row needs: rows go
        // down, so the lower-numbered of the two is done with.
        const int i = heldRow[0] < heldRow[1] ? 0 : 1;
        heldRow[i] = r;
        Across(reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src) +
                                                 size_t(r) * size_t(srcPitchBytes)),
               held[i]);
        return held[i];
    };
    for (int y = y0; y < y1; ++y) {
        int iy = 0, wy = 0;
        RowTaps(y, iy, wy);
        const uint16_t* a = across(iy);
        const uint16_t* b = wy > 0 ? across(iy + 1) : a;
        uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) +
                                                    size_t(y) * size_t(dstPitchBytes));
        int x = 0;
#if defined(__SSE2__)
        const __m128i w1 = _mm_set1_epi16(short(wy)), w0 = _mm_set1_epi16(short(256 - wy));
        const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
        auto blend = [&](int i) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i * 4));
            const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i * 4));
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, w0), _mm_mullo_epi16(q, w1)), 8);
        };
#if defined(VELKARO_SCALE_AVX2)
        if (HasAvx2()) {
            DownAvx2(a, b, wy, out, dw / 8);
            x = dw / 8 * 8;
        }
#endif
        for (; x + 4 <= dw; x += 4) {
            const __m128i px = _mm_packus_epi16(blend(x), blend(x + 2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(px, opaque));
        }
#endif
        for (; x < dw; ++x) {
            uint32_t px = 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch)
                px |= uint32_t((a[x * 4 + ch] * (256 - wy) + b[x * 4 + ch] * wy) >> 8) << (8 * ch);
            out[x] = px;
        }
    }
}

void BilinearScale::RowTaps(int y, int& row, int& weight) const {
    row = row_[size_t(y)];
    weight = rowWeight_[size_t(y)];
}

void BilinearScale::Span(const uint32_t* src, int srcPitchBytes, int y, int x0, int x1,
                         uint32_t* out) const {
    if (!src || !out || column_.empty() || y < 0 || y >= dh_) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, dw_);
    int iy = 0, wy = 0;
    RowTaps(y, iy, wy);
    const auto* upper = reinterpret_cast<const uint8_t*>(src) + size_t(iy) * size_t(srcPitchBytes);
    const auto* lower = wy > 0 ? upper + srcPitchBytes : upper;
    // Across then down, rounded as Rows rounds, so a piece matches the whole picture.
    int x = x0;
#if defined(__SSE2__)
    const __m128i w1 = _mm_set1_epi16(short(wy)), w0 = _mm_set1_epi16(short(256 - wy));
    const auto* up = reinterpret_cast<const uint32_t*>(upper);
    const auto* down = reinterpret_cast<const uint32_t*>(lower);
    for (; x + 2 <= x1; x += 2) {
        const __m128i a = Across2(up, column_, right_, weights_, x),
                      b = Across2(down, column_, right_, weights_, x);
        const __m128i v =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, w0), _mm_mullo_epi16(b, w1)), 8);
        const __m128i px = _mm_or_si128(_mm_packus_epi16(v, _mm_setzero_si128()),
                                        _mm_set1_epi32(int(0xFF000000u)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (x - x0)), px);
    }
#endif
    for (; x < x1; ++x) {
        uint32_t px = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
            const int a = Across1(upper, x, ch), b = Across1(lower, x, ch);
            px |= uint32_t((a * (256 - wy) + b * wy) >> 8) << (8 * ch);
        }
        out[x - x0] = px;
    }
}

namespace {

// The first i in [0, n) with at(i) >= value, for at rising with i, searched from a guess
// (the tables rise by about the scale's ratio, so the guess is off by a step or two).
template <class At>
int FirstReaching(int guess, int n, int value, At at) {
    int i = std::clamp(guess, 0, n);
    while (i > 0 && at(i - 1) >= value) --i;
    while (i < n && at(i) < value) ++i;
    return i;
}

}  // namespace

std::pair<int, int> BilinearScale::ColumnsFrom(int sx0, int sx1) const {
    // A destination column reads its left column and the one after it; both tables rise.
    const double k = double(dw_) / double(sw_);
    const int x0 =
        FirstReaching(int((sx0 - 0.5) * k), dw_, sx0, [&](int x) { return right_[size_t(x)]; });
    const int x1 =
        FirstReaching(int((sx1 + 0.5) * k), dw_, sx1, [&](int x) { return column_[size_t(x)]; });
    return x0 < x1 ? std::pair{x0, x1} : std::pair{0, 0};
}

std::pair<int, int> BilinearScale::RowsFrom(int sy0, int sy1) const {
    // A destination row reads its upper row and, with a weight, the one below.
    const double k = double(dh_) / double(sh_);
    const int y0 = FirstReaching(int((sy0 - 0.5) * k), dh_, sy0, [&](int y) {
        return rowWeight_[size_t(y)] > 0 ? row_[size_t(y)] + 1 : row_[size_t(y)];
    });
    const int y1 =
        FirstReaching(int((sy1 + 0.5) * k), dh_, sy1, [&](int y) { return row_[size_t(y)]; });
    return y0 < y1 ? std::pair{y0, y1} : std::pair{0, 0};
}

void SoftRasterizer::Scale(const uint32_t* src, int sw, int sh, int spitch, uint32_t* dst, int dw,
                           int dh, int dpitch) {
    if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    Scale(BilinearScale(sw, sh, dw, dh), src, spitch, dst, dpitch);
}

void SoftRasterizer::Scale(const BilinearScale& plan, const uint32_t* src, int spitch,
                           uint32_t* dst, int dpitch) {
    const int rowsPerTask = 32;
    ParallelFor((plan.DstHeight() + rowsPerTask - 1) / rowsPerTask, [&](int task) {
        plan.Rows(src, spitch, dst, dpitch, task * rowsPerTask, (task + 1) * rowsPerTask);
    });
}

namespace {

// Blends four pixels of one colour with four alphas (0..255), SSE2 where available.
inline void Blend4(uint32_t* dst, PackedColor c, const int alpha[4], DrawBlend blend) {
#if defined(__SSE2__)
    if (blend == DrawBlend::Add || blend == DrawBlend::Alpha) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        const __m128i zero = _mm_setzero_si128();
        // Alphas on the 0..256 scale, one per 16-bit lane of each channel: w0 in the four
        // lanes of the first pixel, w1 in the next four, and so on.
        // Built from the values, not loaded from the array: a wide load of four narrow
        // stores just made stalls.
        const __m128i a32 = _mm_setr_epi32(alpha[0], alpha[1], alpha[2], alpha[3]);
        const __m128i w32 = _mm_add_epi32(a32, _mm_srli_epi32(a32, 7));
        const __m128i w16 = _mm_packs_epi32(w32, w32);
        const __m128i pairs = _mm_unpacklo_epi16(w16, w16);
        __m128i wlo = _mm_unpacklo_epi32(pairs, pairs);
        __m128i whi = _mm_unpackhi_epi32(pairs, pairs);
        __m128i col = _mm_setr_epi16(c.b, c.g, c.r, 0, c.b, c.g, c.r, 0);
        __m128i slo = _mm_srli_epi16(_mm_mullo_epi16(col, wlo), 8);
        __m128i shi = _mm_srli_epi16(_mm_mullo_epi16(col, whi), 8);
        if (blend == DrawBlend::Add) {
            d = _mm_adds_epu8(d, _mm_packus_epi16(slo, shi));
        } else {
            const __m128i full = _mm_set1_epi16(256);
            __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
            dlo = _mm_add_epi16(slo,
                                _mm_srli_epi16(_mm_mullo_epi16(dlo, _mm_sub_epi16(full, wlo)), 8));
            dhi = _mm_add_epi16(shi,
                                _mm_srli_epi16(_mm_mullo_epi16(dhi, _mm_sub_epi16(full, whi)), 8));
            d = _mm_packus_epi16(dlo, dhi);
        }
        d = _mm_or_si128(d, _mm_set1_epi32(int(0xFF000000u)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), d);
        return;
    }
#endif
    for (int i = 0; i < 4; ++i)
        if (alpha[i] || blend == DrawBlend::Opaque) Blend(dst[i], c.r, c.g, c.b, alpha[i], blend);
}

// A textured rectangle's row, from `texel(u)`, the atlas alpha at u (16.16 texels).
template <typename Texel>
void TexturedRowWith(uint32_t* dst, int x0, int x1, int32_t U, int32_t dU, PackedColor c,
                     DrawBlend blend, const Texel& texel) {
    const int a = c.a;
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
        int alpha[4];
        int any = 0;
        for (int i = 0; i < 4; ++i, U += dU) any |= alpha[i] = Mul255(a, texel(U));
        if (any) Blend4(dst + x, c, alpha, blend);
    }
    for (; x < x1; ++x, U += dU) {
        int alpha = Mul255(a, texel(U));
        if (alpha) Blend(dst[x], c.r, c.g, c.b, alpha, blend);
    }
}

// A textured rectangle's row. u is in 16.16 fixed point texels; the atlas alpha comes
// bilinear where the sprite is magnified and from the nearest texel otherwise (the
// painter picks a copy no more than twice the sprite's size), or bilinear everywhere
// for a filtered list.
void TexturedRow(uint32_t* dst, int x0, int x1, const uint8_t* r0, const uint8_t* r1, int wy,
                 int32_t U, int32_t dU, bool bilinear, PackedColor c, DrawBlend blend) {
    if (x1 <= x0) return;
    if (!bilinear) {
        TexturedRowWith(dst, x0, x1, U, dU, c, blend,
                        [&](int32_t u) { return int(wy < 128 ? r0[u >> 16] : r1[u >> 16]); });
        return;
    }
    // The two texel rows blended at a texel column, then the two columns at u.
    auto pixel = [](int32_t left, int32_t right, int32_t u) {
        const int wx = (u >> 8) & 0xFF;
        return (left * (256 - wx) + right * wx + (1 << 15)) >> 16;
    };
    // Shrunk (a filtered list's sprites drawn smaller), pixels skip texel columns: each
    // pixel blends its own four texels.
    if (dU >= 65536 || dU <= -65536) {
        TexturedRowWith(dst, x0, x1, U, dU, c, blend, [&](int32_t u) {
            const int ix = u >> 16;
            return pixel(r0[ix] * (256 - wy) + r1[ix] * wy,
                         r0[ix + 1] * (256 - wy) + r1[ix + 1] * wy, u);
        });
        return;
    }
    // Magnified, many pixels fall between the same two texel columns: the two texel rows
    // are blended once per column this row reaches, and each pixel is one lerp of those
    // (the same sums as blending its four texels).
    const int32_t last = U + dU * (x1 - 1 - x0);
    const int first = std::min(U, last) >> 16;
    const int end = (std::max(U, last) >> 16) + 2;
    thread_local std::vector<int32_t> columns;
    columns.resize(size_t(end - first));
    for (int i = first; i < end; ++i) columns[size_t(i - first)] = r0[i] * (256 - wy) + r1[i] * wy;
    const int32_t* column = columns.data();
    TexturedRowWith(dst, x0, x1, U, dU, c, blend, [&](int32_t u) {
        const int32_t* pair = column + ((u >> 16) - first);
        return pixel(pair[0], pair[1], u);
    });
}

}  // namespace

void SoftRasterizer::Work(const Job& job, int band) const {
    const int by0 = band * kBandRows;
    const int by1 = std::min(job.height, by0 + kBandRows);
    auto row = [&](int y) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(job.pixels) +
                                           size_t(y) * size_t(job.pitch));
    };
    if (job.clearFirst)
        for (int y = by0; y < by1; ++y) std::fill_n(row(y), job.width, job.clear);

    const Texture& tex = job.texture;
    for (const int n : job.bands[size_t(band)]) {
        const size_t index = size_t(n);
        const auto [py0, py1] = job.rows[index];
        if (py0 >= by1 || py1 <= by0) continue;
        const Prim& p = job.prims[index];
        const int y0 = std::max(py0, by0), y1 = std::min(py1, by1);
        if (p.rect) {
            const int r = p.color.r, g = p.color.g, b = p.color.b, a = p.color.a;
            if (!p.textured) {
                for (int y = y0; y < y1; ++y) {
                    uint32_t* dst = row(y);
                    for (int x = p.x0; x < p.x1; ++x) Blend(dst[x], r, g, b, a, p.blend);
                }
                continue;
            }
            // Texel columns in 16.16 fixed point; kept inside the atlas so that the
            // right-hand neighbour of every sample exists.
            const float W = float(tex.w), H = float(tex.h);
            const float fu0 = (p.u0 + p.du * float(p.x0)) * W - 0.5f;
            const float fdu = p.du * W;
            const float fu1 = fu0 + fdu * float(p.x1 - 1 - p.x0);
            const bool safe = std::min(fu0, fu1) >= 0.0f && std::max(fu0, fu1) < W - 1.0f;
            const bool bilinear = job.filtered || std::fabs(fdu) < 0.8f;
            for (int y = y0; y < y1; ++y) {
                float fy = std::clamp((p.v0 + p.dv * float(y)) * H - 0.5f, 0.0f, H - 1.001f);
                int iy = int(fy);
                int wy = int((fy - float(iy)) * 256.0f);
                const uint8_t* r0 = tex.alpha + size_t(iy) * size_t(tex.w);
                const uint8_t* r1 = r0 + tex.w;
                uint32_t* dst = row(y);
                if (safe) {
                    TexturedRow(dst, p.x0, p.x1, r0, r1, wy, int32_t(fu0 * 65536.0f),
                                int32_t(fdu * 65536.0f), bilinear, p.color, p.blend);
                    continue;
                }
                float v = p.v0 + p.dv * float(y);
                for (int x = p.x0; x < p.x1; ++x) {
                    int ta = tex.Sample(p.u0 + p.du * float(x), v);
                    if (ta) Blend(dst[x], r, g, b, Mul255(a, ta), p.blend);
                }
            }
            continue;
        }
        for (int y = y0; y < y1; ++y) {
            const float yc = float(y) + 0.5f;
            // The span of pixel centres inside all three edges on this row.
            int lo = 0, hi = job.width;
            bool empty = false;
            for (int k = 0; k < 3 && !empty; ++k) {
                const float A = p.e[k][0];
                if (A > 0) {
                    float b = p.bound[k][0] + p.bound[k][1] * yc;
                    lo = std::max(lo, FirstAtOrAfter(std::max(b, -1.0f)));
                } else if (A < 0) {
                    float b = p.bound[k][0] + p.bound[k][1] * yc;
                    hi = std::min(hi, FirstAtOrAfter(std::min(b, float(job.width) + 1.0f)));
                } else {
                    const float K = p.e[k][1] * yc + p.e[k][2];
                    empty = !(K > 0 || (K == 0 && p.e[k][1] > 0));
                }
            }
            if (empty || lo >= hi) continue;
            uint32_t* dst = row(y);
            const float xc = float(lo) + 0.5f;
            auto at = [&](int f) {
                return p.plane[f][0] * xc + p.plane[f][1] * yc + p.plane[f][2];
            };
            if (p.flat && !p.textured) {
                const int r = p.color.r, g = p.color.g, b = p.color.b, a = p.color.a;
                if (p.blend == DrawBlend::Opaque)
                    std::fill(dst + lo, dst + hi, Opaque(r, g, b));
                else
                    for (int x = lo; x < hi; ++x) Blend(dst[x], r, g, b, a, p.blend);
                continue;
            }
            // Colours in 16.16 fixed point. Inside the triangle they stay between the
            // corners' values; both ends are clamped against a centre just outside it.
            const int n = hi - lo;
            int32_t c[4], dc[4];
            for (int f = 0; f < 4; ++f) {
                const float first = std::clamp(at(f), 0.0f, 255.0f);
                const float step = p.plane[f][0];
                c[f] = int32_t(first * 65536.0f) + (1 << 15);
                const float last = std::clamp(first + step * float(n - 1), 0.0f, 255.0f);
                dc[f] = n > 1 ? int32_t((last - first) * 65536.0f / float(n - 1)) : 0;
            }
            if (!p.textured) {
                for (int x = lo; x < hi; ++x) {
                    Blend(dst[x], c[0] >> 16, c[1] >> 16, c[2] >> 16, c[3] >> 16, p.blend);
                    for (int f = 0; f < 4; ++f) c[f] += dc[f];
                }
                continue;
            }
            float u = at(4), v = at(5);
            const float du = p.plane[4][0], dv = p.plane[5][0];
            for (int x = lo; x < hi; ++x) {
                int a = Mul255(c[3] >> 16, tex.Sample(u, v));
                if (a > 0) Blend(dst[x], c[0] >> 16, c[1] >> 16, c[2] >> 16, a, p.blend);
                for (int f = 0; f < 4; ++f) c[f] += dc[f];
                u += du, v += dv;
            }
        }
    }
}

}  // namespace eng
