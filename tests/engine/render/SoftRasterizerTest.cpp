// The CPU rasterizer: coverage by pixel centres, shared edges drawn once, blending,
// the atlas's alpha, and the same pixels on any number of threads.
#include "engine/render/SoftRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/core/Random.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAtlas.h"

namespace eng {
namespace {

constexpr int kW = 64, kH = 48;

// A pixel buffer stored row by row, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7
// of a pixel.
struct Target {
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(kW * kH));
    uint32_t At(int x, int y) const { return px[size_t(y * kW + x)]; }
    int Red(int x, int y) const { return int(At(x, y) >> 16 & 0xFF); }
    int Green(int x, int y) const { return int(At(x, y) >> 8 & 0xFF); }
    int Blue(int x, int y) const { return int(At(x, y) & 0xFF); }
};

void Draw(SoftRasterizer& r, const DrawList& list, Target& t, const Image& atlas = Image()) {
    // The last argument is the row length in bytes: four per pixel. The black clear colour makes
    // pixels that nothing covers read 0 in the three colour channels.
    r.Draw(list, atlas, Color::Black(), t.px.data(), kW, kH, kW * 4);
}

// Whether the pixel centre (x + ½, y + ½) is strictly inside the triangle.
bool Inside(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, float px, float py) {
    // Twice the signed area of the triangle p, q, (x, y): the sign tells on which side of the edge
    // the point lies, and 0 means on the edge.
    auto edge = [](const DrawVertex& p, const DrawVertex& q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    float e0 = edge(a, b, px, py), e1 = edge(b, c, px, py), e2 = edge(c, a, px, py);
    // Equal signs mean inside, for either winding. For (0,0), (4,0), (0,4) and the point (1,1) the
    // values are 4, 8 and 4. A point on an edge gives a 0 and counts as outside.
    return (e0 > 0 && e1 > 0 && e2 > 0) || (e0 < 0 && e1 < 0 && e2 < 0);
}

// Compares the rasterizer with a brute-force test of every pixel centre, over 300 random
// triangles. The seed is fixed, so a failing trial number comes back on the next run.
TEST(SoftRasterizerTest, CoversExactlyThePixelCentresInsideEachTriangle) {
    SeededRandom rng(5);
    SoftRasterizer r(1);
    for (int trial = 0; trial < 300; ++trial) {
        DrawList list;
        list.SetState(DrawTexture::None, DrawBlend::Opaque);
        PackedColor white{255, 255, 255, 255};
        DrawVertex v[3];
        // Coordinates reach 20 pixels past the target on each side, so many triangles have to be
        // clipped to it.
        for (DrawVertex& p : v) {
            // Some slivers: points close to a line through the target.
            float x = rng.Range(-20.0f, 84.0f), y = rng.Range(-20.0f, 68.0f);
            p = {x, y, 255, 255, 255, 255, 0, 0};
        }
        // Every third trial puts the last corner within 0.3 pixels, in x and in y, of the midpoint
        // of the other two, which makes a very thin triangle.
        if (trial % 3 == 0) {
            v[2].x = (v[0].x + v[1].x) * 0.5f + rng.Range(-0.3f, 0.3f);
            v[2].y = (v[0].y + v[1].y) * 0.5f + rng.Range(-0.3f, 0.3f);
        }
        int i0 = list.AddVertex(v[0].x, v[0].y, white);
        int i1 = list.AddVertex(v[1].x, v[1].y, white);
        int i2 = list.AddVertex(v[2].x, v[2].y, white);
        list.AddTriangle(i0, i1, i2);
        Target t;
        Draw(r, list, t);
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                bool in = Inside(v[0], v[1], v[2], float(x) + 0.5f, float(y) + 0.5f);
                bool drawn = t.Red(x, y) == 255;
                // Centres within a hair of an edge may go either way.
                if (in != drawn) {
                    // Rounding may decide a centre that lies on an edge. The centre is moved by
                    // 0.001 in four diagonal directions, and a mismatch is forgiven if one of
                    // these moves changes the answer of Inside.
                    bool nearEdge = false;
                    for (float dx : {-1e-3f, 1e-3f})
                        for (float dy : {-1e-3f, 1e-3f})
                            nearEdge |= Inside(v[0], v[1], v[2], float(x) + 0.5f + dx,
                                               float(y) + 0.5f + dy) != in;
                    if (!nearEdge) ++wrong;
                }
            }
        ASSERT_EQ(wrong, 0) << "trial " << trial;
    }
}

// Shapes of any height starting on any row, so that some begin or end on the first or
// last row of the rasteriser's bands of rows: every row they cover is drawn, no other.
TEST(SoftRasterizerTest, ShapesCoverEveryRowTheyReachWhereverTheyStart) {
    SoftRasterizer r(2);
    for (const int height : {1, 2, 15, 17, 33, 60})
        for (int top = -3; top < kH; ++top)
            for (const bool triangle : {false, true}) {
                DrawList list;
                list.SetState(DrawTexture::None, DrawBlend::Opaque);
                const PackedColor red{200, 0, 0, 255};
                // Columns 4..39: a rectangle, or two triangles (a corner's alpha differs,
                // so they are not taken for one rectangle; opaque, it does not show).
                const int a = list.AddVertex(4, float(top), red);
                const int b = list.AddVertex(40, float(top), red);
                const int c = list.AddVertex(40, float(top + height), red);
                const PackedColor corner{200, 0, 0, uint8_t(triangle ? 254 : 255)};
                const int d = list.AddVertex(4, float(top + height), corner);
                list.AddQuad(a, b, c, d);
                Target t;
                Draw(r, list, t);
                for (int y = 0; y < kH; ++y) {
                    const bool covered = y >= top && y < top + height;
                    ASSERT_EQ(t.Red(39, y), covered ? 200 : 0)
                        << (triangle ? "triangles" : "rectangle") << " from row " << top << ", "
                        << height << " rows: row " << y;
                }
            }
}

// Additive blending shows double coverage: a pixel drawn by two triangles along a shared edge
// would read 200 instead of 100.
TEST(SoftRasterizerTest, AdditiveQuadsAndFansCoverSharedEdgesOnce) {
    SoftRasterizer r(1);
    DrawList list;
    list.SetState(DrawTexture::None, DrawBlend::Add);
    PackedColor c{100, 100, 100, 255};
    // A rotated quad (two triangles) and a fan of triangles around a point.
    int a = list.AddVertex(10.3f, 4.1f, c), b = list.AddVertex(40.7f, 12.2f, c);
    int d = list.AddVertex(33.1f, 40.9f, c), e = list.AddVertex(2.2f, 30.6f, c);
    list.AddQuad(a, b, d, e);
    int centre = list.AddVertex(50.5f, 24.25f, c);
    // The first point is repeated at the end to close the fan, so seven points make six triangles.
    const float ring[][2] = {{60, 24}, {56, 40}, {44, 44}, {41, 30}, {45, 10}, {58, 8}, {60, 24}};
    for (int k = 0; k + 1 < 7; ++k) {
        // Neighbouring triangles get separate vertices for a shared corner. The same sum is
        // computed for both, so the coordinates are equal to the last bit, which exact sharing of
        // an edge depends on.
        int p = list.AddVertex(ring[k][0] + 0.37f, ring[k][1] + 0.11f, c);
        int q = list.AddVertex(ring[k + 1][0] + 0.37f, ring[k + 1][1] + 0.11f, c);
        list.AddTriangle(centre, p, q);
    }
    Target t;
    Draw(r, list, t);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // A gap would pass this check, since 0 is also the background; the two pixels checked
            // after the loop prove that the shapes were drawn at all.
            int v = t.Red(x, y);
            ASSERT_TRUE(v == 0 || v == 100) << x << "," << y << " = " << v;
        }
    EXPECT_EQ(t.Red(20, 20), 100);
    EXPECT_EQ(t.Red(50, 24), 100);
}

TEST(SoftRasterizerTest, BlendsByModeAndTakesTheAtlasAlpha) {
    SoftRasterizer r(1);
    DrawList list;
    // Adds the corners in turn from (x0, y0) and gives them the matching texture corners, so the
    // sprite is not mirrored. Untextured quads leave uv at its default.
    auto quad = [&](float x0, float y0, float x1, float y1, PackedColor c, UvRect uv = {}) {
        int a = list.AddVertex(x0, y0, c, uv.u0, uv.v0),
            b = list.AddVertex(x1, y0, c, uv.u1, uv.v0);
        int d = list.AddVertex(x1, y1, c, uv.u1, uv.v1),
            e = list.AddVertex(x0, y1, c, uv.u0, uv.v1);
        list.AddQuad(a, b, d, e);
    };
    list.SetState(DrawTexture::None, DrawBlend::Opaque);
    quad(0, 0, 32, 48, {200, 0, 0, 255});
    list.SetState(DrawTexture::None, DrawBlend::Alpha);
    quad(0, 0, 16, 48, {0, 0, 255, 128});  // half over the red
    list.SetState(DrawTexture::None, DrawBlend::Add);
    quad(8, 0, 24, 48, {0, 100, 0, 255});
    list.SetState(DrawTexture::Atlas, DrawBlend::Add);
    quad(40, 8, 64, 40, {255, 255, 255, 255}, SpriteAtlas::Get().Uv(SpriteShape::Disc));
    Target t;
    Draw(r, list, t, SpriteAtlas::Get().Pixels());
    // Red 200 × (1 - 128 / 255) is about 99.6, and blue 255 × 128 / 255 is 128; one step either
    // way is allowed for rounding.
    EXPECT_NEAR(t.Red(4, 10), 100, 1);
    EXPECT_NEAR(t.Blue(4, 10), 128, 1);
    EXPECT_EQ(t.Green(4, 10), 0);
    // The strips overlap on purpose: x = 12 has all three, x = 20 has green added to red, and x =
    // 28 has red alone.
    EXPECT_NEAR(t.Red(12, 10), 100, 1);
    EXPECT_EQ(t.Green(12, 10), 100);
    EXPECT_EQ(t.Red(20, 10), 200);
    EXPECT_EQ(t.Green(20, 10), 100);
    EXPECT_EQ(t.Red(28, 10), 200);
    EXPECT_EQ(t.Green(28, 10), 0);
    EXPECT_EQ(t.Red(52, 24), 255);  // the disc's middle
    EXPECT_EQ(t.Red(41, 9), 0);     // its transparent corner
    // Between the strips and the disc nothing is drawn, so the clear colour shows with full alpha.
    EXPECT_EQ(t.At(36, 24), 0xFF000000u);
}

// Sprites of a filtered list drawn smaller or larger than their texels, either way round:
// each pixel is the bilinear alpha of the texture at its centre (within the rounding of
// 8-bit weights), whichever path draws the row.
TEST(SoftRasterizerTest, FilteredSpritesAreBilinearAtAnyScale) {
    constexpr int tw = 128, th = 64;
    Image atlas(tw, th);
    auto alphaAt = [](int x, int y) {
        return std::lround(127.0 + 120.0 * std::sin(x * 0.31) * std::cos(y * 0.43));
    };
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) atlas.At(x, y)[3] = uint8_t(alphaAt(x, y));
    // Bilinear alpha at texel coordinates (fx, fy), texel centres on whole numbers.
    auto reference = [&](double fx, double fy) {
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const double wx = fx - ix, wy = fy - iy;
        auto a = [&](int x, int y) { return double(atlas.At(x, y)[3]); };
        return (a(ix, iy) * (1 - wx) + a(ix + 1, iy) * wx) * (1 - wy) +
               (a(ix, iy + 1) * (1 - wx) + a(ix + 1, iy + 1) * wx) * wy;
    };
    struct Case {
        const char* name;
        float texels;  // texel columns the sprite spans, drawn over 32 pixels
        bool flipped;  // u falling from left to right
    };
    const Case cases[] = {
        {"magnified", 12.5f, false},    {"magnified, flipped", 12.5f, true},
        {"one to one", 32.0f, false},   {"shrunk 1.5x", 48.0f, false},
        {"shrunk 3.2x", 102.4f, false}, {"shrunk 3.2x, flipped", 102.4f, true},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.filtered = true;
        list.SetState(DrawTexture::Atlas, DrawBlend::Add);
        const float x0 = 16, x1 = 48, y0 = 8, y1 = 40;
        const float uLeft = (c.flipped ? 2.0f + c.texels : 2.0f) / tw;
        const float uRight = (c.flipped ? 2.0f : 2.0f + c.texels) / tw;
        const float vTop = 3.0f / th, vBottom = 57.0f / th;
        const PackedColor white{255, 255, 255, 255};
        const int a = list.AddVertex(x0, y0, white, uLeft, vTop);
        const int b = list.AddVertex(x1, y0, white, uRight, vTop);
        const int d = list.AddVertex(x1, y1, white, uRight, vBottom);
        const int e = list.AddVertex(x0, y1, white, uLeft, vBottom);
        list.AddQuad(a, b, d, e);
        SoftRasterizer r(1);
        Target t;
        Draw(r, list, t, atlas);
        int worst = 0;
        for (int y = int(y0); y < int(y1); ++y)
            for (int x = int(x0); x < int(x1); ++x) {
                const double u = uLeft + (x + 0.5 - x0) / (x1 - x0) * (uRight - uLeft);
                const double v = vTop + (y + 0.5 - y0) / (y1 - y0) * (vBottom - vTop);
                const double want = reference(u * tw - 0.5, v * th - 0.5);
                worst = std::max(worst, int(std::lround(std::fabs(t.Red(x, y) - want))));
            }
        EXPECT_LE(worst, 2) << c.name;
        EXPECT_EQ(t.At(int(x0) - 1, 20), 0xFF000000u) << c.name;  // nothing beside it
        EXPECT_EQ(t.At(int(x1), 20), 0xFF000000u) << c.name;
    }
}

TEST(SoftRasterizerTest, ThreadCountDoesNotChangeThePixels) {
    SeededRandom rng(9);
    DrawList list;
    for (int i = 0; i < 400; ++i) {
        // Mixing the two blend modes makes overlapping triangles depend on their order, so a
        // thread that drew them out of order would change pixels.
        list.SetState(DrawTexture::Atlas, i % 3 ? DrawBlend::Add : DrawBlend::Alpha);
        PackedColor c{uint8_t(rng.Range(0, 256)), uint8_t(rng.Range(0, 256)),
                      uint8_t(rng.Range(0, 256)), uint8_t(rng.Range(0, 256))};
        UvRect uv = SpriteAtlas::Get().Uv(SpriteShape::Glow, 32);
        float x = rng.Range(-8.0f, 64.0f), y = rng.Range(-8.0f, 48.0f), s = rng.Range(1.0f, 20.0f);
        int a = list.AddVertex(x, y, c, uv.u0, uv.v0);
        int b = list.AddVertex(x + s, y + s * 0.3f, c, uv.u1, uv.v0);
        int d = list.AddVertex(x + s * 0.7f, y + s, c, uv.u1, uv.v1);
        list.AddTriangle(a, b, d);
    }
    Target one, many;
    SoftRasterizer r1(1), r4(4);
    Draw(r1, list, one, SpriteAtlas::Get().Pixels());
    Draw(r4, list, many, SpriteAtlas::Get().Pixels());
    // Compares whole pixels, alpha included, without tolerance.
    EXPECT_EQ(one.px, many.px);
}

// The interface's layer: shapes drawn onto transparent pixels keep their alpha and come
// out premultiplied, so laying the layer over a picture matches drawing on it directly;
// pixels the shapes miss keep what they held.
TEST(SoftRasterizerTest, LayerShapesLaidOverAPictureMatchDrawingOnIt) {
    SoftRasterizer r(2);
    DrawList shapes;
    auto quad = [&](DrawList& list, float x0, float x1, PackedColor c) {
        int a = list.AddVertex(x0, 0, c), b = list.AddVertex(x1, 0, c);
        int d = list.AddVertex(x1, kH, c), e = list.AddVertex(x0, kH, c);
        list.AddQuad(a, b, d, e);
    };
    const PackedColor red{255, 0, 0, 128}, blue{0, 0, 255, 64};
    shapes.SetState(DrawTexture::None, DrawBlend::Layer);
    quad(shapes, 8, 40, red);
    quad(shapes, 24, 56, blue);  // overlaps the red
    Target layer;
    layer.px.assign(layer.px.size(), 0x00000000u);
    layer.px[size_t(kW - 1)] = 0x7F102030u;  // not under a shape: left as it is
    r.DrawOnto(shapes, Image(), layer.px.data(), kW, kH, kW * 4);
    EXPECT_EQ(layer.At(kW - 1, 0), 0x7F102030u);
    EXPECT_EQ(layer.At(2, 10), 0u);
    EXPECT_EQ(layer.At(16, 10), 0x80800000u);  // half red, premultiplied

    DrawList direct;
    direct.SetState(DrawTexture::None, DrawBlend::Opaque);
    quad(direct, 0, kW, {40, 160, 90, 255});
    Target picture;
    Draw(r, direct, picture);
    direct.SetState(DrawTexture::None, DrawBlend::Alpha);
    quad(direct, 8, 40, red);
    quad(direct, 24, 56, blue);
    Target expected;
    Draw(r, direct, expected);
    layer.px[size_t(kW - 1)] = 0;
    for (int y = 0; y < kH; ++y)
        SoftRasterizer::Over(&picture.px[size_t(y * kW)], &layer.px[size_t(y * kW)], kW);
    for (int x : {2, 16, 30, 48, 60}) {
        EXPECT_NEAR(picture.Red(x, 20), expected.Red(x, 20), 2) << x;
        EXPECT_NEAR(picture.Green(x, 20), expected.Green(x, 20), 2) << x;
        EXPECT_NEAR(picture.Blue(x, 20), expected.Blue(x, 20), 2) << x;
    }
}

// Drawing from an index on leaves what the earlier triangles would cover as it was, in
// the batch of that index and in the ones before it.
TEST(SoftRasterizerTest, DrawsOntoFromAGivenIndexOn) {
    SoftRasterizer r(2);
    DrawList list;
    auto quad = [&](float x0, float x1, PackedColor c) {
        int a = list.AddVertex(x0, 0, c), b = list.AddVertex(x1, 0, c);
        int d = list.AddVertex(x1, kH, c), e = list.AddVertex(x0, kH, c);
        list.AddQuad(a, b, d, e);
    };
    list.SetState(DrawTexture::None, DrawBlend::Opaque);
    quad(0, 16, {255, 0, 0, 255});   // indices 0..5
    quad(16, 32, {0, 255, 0, 255});  // 6..11
    list.SetState(DrawTexture::None, DrawBlend::Alpha);
    quad(32, 48, {0, 0, 255, 255});  // 12..17, a batch of its own
    const uint32_t grey = 0xFF404040u;
    struct Case {
        int first;
        bool red, green, blue;
    };
    for (const Case& c : {Case{0, true, true, true}, Case{6, false, true, true},
                          Case{12, false, false, true}, Case{18, false, false, false}}) {
        SCOPED_TRACE(c.first);
        Target t;
        t.px.assign(t.px.size(), grey);
        r.DrawOnto(list, Image(), t.px.data(), kW, kH, kW * 4, c.first);
        EXPECT_EQ(t.At(8, 10), c.red ? 0xFFFF0000u : grey);
        EXPECT_EQ(t.At(24, 10), c.green ? 0xFF00FF00u : grey);
        EXPECT_EQ(t.At(40, 10), c.blue ? 0xFF0000FFu : grey);
        EXPECT_EQ(t.At(56, 10), grey);
    }
}

TEST(SoftRasterizerTest, OverLaysPremultipliedPixelsOnOpaqueOnes) {
    struct Case {
        uint32_t dst, over, expected;
    };
    const Case cases[] = {
        {0xFF102030u, 0x00000000u, 0xFF102030u},  // nothing there: the world shows
        {0xFF102030u, 0xFF405060u, 0xFF405060u},  // opaque: the interface hides it
        // Half red over white: 0.5 red premultiplied plus half the white.
        {0xFFFFFFFFu, 0x80800000u, 0xFFFF7F7Fu},
        {0xFF000000u, 0x80404040u, 0xFF404040u},
        // A colour larger than its alpha (not premultiplied) is clamped, never wraps.
        {0xFFFFFFFFu, 0x10FFFFFFu, 0xFFFFFFFFu},
    };
    // Five and thirteen in a row: eight or four go the wider ways, the rest one by one; all
    // agree, and so does one colour laid over all of them.
    for (const Case& c : cases)
        for (const size_t n : {size_t(5), size_t(13)}) {
            std::vector<uint32_t> dst(n, c.dst), over(n, c.over), one(n, c.dst);
            SoftRasterizer::Over(dst.data(), over.data(), int(n));
            SoftRasterizer::OverOne(one.data(), c.over, int(n));
            for (size_t i = 0; i < dst.size(); ++i) {
                EXPECT_EQ(dst[i], c.expected)
                    << std::hex << c.dst << " under " << c.over << " at " << i;
                EXPECT_EQ(one[i], c.expected)
                    << std::hex << c.dst << " under one " << c.over << " at " << i;
            }
        }
    // Opaque, see-through and empty pixels side by side, each as when alone.
    std::vector<uint32_t> dst(8, 0xFFFFFFFFu);
    const std::vector<uint32_t> over = {0xFF405060u, 0x80800000u, 0xFF405060u, 0u,
                                        0xFF405060u, 0xFF405060u, 0xFF405060u, 0xFF405060u};
    SoftRasterizer::Over(dst.data(), over.data(), 8);
    const std::vector<uint32_t> want = {0xFF405060u, 0xFFFF7F7Fu, 0xFF405060u, 0xFFFFFFFFu,
                                        0xFF405060u, 0xFF405060u, 0xFF405060u, 0xFF405060u};
    EXPECT_EQ(dst, want);
    // A long run of every kind mixed, in runs of four and eight of one kind and single
    // pixels (clear, opaque, see-through): each pixel as when laid alone.
    SeededRandom rng(5);
    std::vector<uint32_t> under(203), laid(203);
    for (size_t i = 0; i < laid.size(); ++i) {
        under[i] = 0xFF000000u | uint32_t(rng.Range(0, 1 << 24));
        // By fours: clear, opaque, see-through twice, any kind pixel by pixel, see-through.
        constexpr int kKinds[6] = {0, 1, 2, 2, -1, 2};
        const int pick = kKinds[i / 4 % 6];
        const int kind = pick < 0 ? rng.Range(0, 3) : pick;
        const uint32_t a = kind == 0 ? 0u : kind == 1 ? 255u : uint32_t(rng.Range(1, 255));
        const uint32_t c = uint32_t(rng.Range(0, int(a) + 1));
        laid[i] = a << 24 | c << 16 | (c / 2) << 8 | (a - c);
    }
    std::vector<uint32_t> together = under, alone = under;
    SoftRasterizer::Over(together.data(), laid.data(), int(laid.size()));
    for (size_t i = 0; i < laid.size(); ++i) SoftRasterizer::Over(&alone[i], &laid[i], 1);
    EXPECT_EQ(together, alone);
}

// Scaling to odd and even widths (two pixels at a time, the last one alone): a ramp
// stays the ramp bilinear filtering gives, every column alike, and any split of the rows
// into bands gives the same picture.
TEST(SoftRasterizerTest, ScalesBilinearlyInAnyBandsToAnyWidth) {
    constexpr int sw = 40, sh = 30;
    std::vector<uint32_t> src(size_t(sw * sh));
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)  // red rises along x, blue along y, green stays
            src[size_t(y * sw + x)] =
                0xFF000000u | uint32_t(x * 6) << 16 | 0x5A00u | uint32_t(y * 8);
    for (const int dw : {97, 100, 41, 17}) {
        const int dh = 71;
        SoftRasterizer pool(3);
        std::vector<uint32_t> whole(size_t(dw * dh));
        pool.Scale(src.data(), sw, sh, sw * 4, whole.data(), dw, dh, dw * 4);
        // Source coordinate of a destination pixel's centre, clamped to the picture.
        auto at = [](int d, int dn, int sn) {
            return std::clamp((d + 0.5) * sn / dn - 0.5, 0.0, double(sn - 1));
        };
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                const uint32_t p = whole[size_t(y * dw + x)];
                ASSERT_EQ(p >> 24, 0xFFu);
                EXPECT_NEAR(int(p >> 16 & 0xFF), at(x, dw, sw) * 6, 2)
                    << dw << ": " << x << "," << y;
                EXPECT_EQ(int(p >> 8 & 0xFF), 0x5A) << dw << ": " << x << "," << y;
                EXPECT_NEAR(int(p & 0xFF), at(y, dh, sh) * 8, 2) << dw << ": " << x << "," << y;
            }
        const BilinearScale plan(sw, sh, dw, dh);
        std::vector<uint32_t> banded(whole.size());
        for (const auto& [y0, y1] : {std::pair{0, 5}, {5, 6}, {6, 40}, {40, 200}})
            plan.Rows(src.data(), sw * 4, banded.data(), dw * 4, y0, y1);
        EXPECT_EQ(banded, whole) << dw;
    }
}

// A piece of a scaled picture is that piece of the whole, and the destination pixels a
// source rectangle reaches are the ones ColumnsFrom and RowsFrom give for it: a change
// there shows nowhere else, and each pixel they give reads from it.
TEST(SoftRasterizerTest, PiecesOfAScaledPictureAreThoseOfTheWhole) {
    struct Size {
        int sw, sh, dw, dh;
    } const sizes[] = {{40, 30, 97, 71},
                       {405, 72, 540, 96},
                       {30, 20, 30, 20},
                       {50, 40, 21, 17},
                       // 3:4, read four columns at a time up to a tail of one to three
                       // columns; nearly 3:4, where that does not hold
                       {300, 20, 400, 27},
                       {9, 6, 12, 8},
                       {6, 4, 8, 5},
                       {406, 30, 540, 40}};
    SeededRandom random(7);
    for (const Size& z : sizes) {
        SCOPED_TRACE(std::to_string(z.sw) + "x" + std::to_string(z.sh) + " to " +
                     std::to_string(z.dw) + "x" + std::to_string(z.dh));
        std::vector<uint32_t> src(size_t(z.sw * z.sh));
        for (uint32_t& p : src) p = 0xFF000000u | uint32_t(random.Range(0, 0xFFFFFF));
        const BilinearScale plan(z.sw, z.sh, z.dw, z.dh);
        std::vector<uint32_t> whole(size_t(z.dw * z.dh));
        plan.Rows(src.data(), z.sw * 4, whole.data(), z.dw * 4, 0, z.dh);
        for (int y = 0; y < z.dh; y += 3)
            for (const auto& [x0, x1] : {std::pair{0, z.dw}, {1, 2}, {z.dw / 3, z.dw - 1}}) {
                std::vector<uint32_t> piece(size_t(x1 - x0));
                plan.Span(src.data(), z.sw * 4, y, x0, x1, piece.data());
                EXPECT_TRUE(std::equal(piece.begin(), piece.end(), whole.begin() + y * z.dw + x0))
                    << y << ": " << x0 << ".." << x1;
            }
        for (const auto& [sx0, sy0, sx1, sy1] :
             {std::array{0, 0, 1, 1}, {3, 2, 5, 4}, {z.sw - 2, z.sh - 1, z.sw, z.sh}}) {
            std::vector<uint32_t> changed = src;
            for (int y = sy0; y < sy1; ++y)
                for (int x = sx0; x < sx1; ++x) changed[size_t(y * z.sw + x)] ^= 0x00FFFFFFu;
            std::vector<uint32_t> after(whole.size());
            plan.Rows(changed.data(), z.sw * 4, after.data(), z.dw * 4, 0, z.dh);
            const auto [x0, x1] = plan.ColumnsFrom(sx0, sx1);
            const auto [y0, y1] = plan.RowsFrom(sy0, sy1);
            // What changed lies inside the pieces given, which are at most a pixel larger
            // each way.
            int bx0 = z.dw, by0 = z.dh, bx1 = 0, by1 = 0;
            for (int y = 0; y < z.dh; ++y)
                for (int x = 0; x < z.dw; ++x)
                    if (after[size_t(y * z.dw + x)] != whole[size_t(y * z.dw + x)]) {
                        bx0 = std::min(bx0, x), bx1 = std::max(bx1, x + 1);
                        by0 = std::min(by0, y), by1 = std::max(by1, y + 1);
                    }
            ASSERT_LT(bx0, bx1);
            EXPECT_TRUE(x0 <= bx0 && bx1 <= x1 && y0 <= by0 && by1 <= y1)
                << "changed " << bx0 << ".." << bx1 << " x " << by0 << ".." << by1 << ", given "
                << x0 << ".." << x1 << " x " << y0 << ".." << y1;
            EXPECT_TRUE(x0 >= bx0 - 1 && x1 <= bx1 + 1 && y0 >= by0 - 1 && y1 <= by1 + 1)
                << "changed " << bx0 << ".." << bx1 << " x " << by0 << ".." << by1 << ", given "
                << x0 << ".." << x1 << " x " << y0 << ".." << y1;
        }
    }
}

#if defined(__linux__)
TEST(SoftRasterizerTest, ThreadsFollowTheCoresTheProcessMayUse) {
    // On one allowed core a rasterizer runs no workers (before, it ran one per core of
    // the machine, up to eight, all taking turns on that core).
    int usable = 0, threads = 0;
    std::thread probe([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) return;
        usable = SoftRasterizer::UsableCores();
        threads = SoftRasterizer(0).Threads();
    });
    probe.join();
    if (usable == 0) GTEST_SKIP() << "cannot set this thread's CPU affinity";
    EXPECT_EQ(usable, 1);
    EXPECT_EQ(threads, 1);
    EXPECT_LE(SoftRasterizer::DefaultThreads(), SoftRasterizer::UsableCores());
    EXPECT_GE(SoftRasterizer::DefaultThreads(), 1);
}
#endif

}  // namespace
}  // namespace eng
