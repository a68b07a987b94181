// The proximity pass finds exactly the entries that have a partner they meet within the
// margin, as a comparison of every pair finds them, however the entries are spread and
// grouped by layers.
#include "engine/physics/ProximityGate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace eng {
namespace {

std::vector<uint8_t> EveryPair(const std::vector<ProximityGate::Entry>& entries, float margin) {
    std::vector<uint8_t> near(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = 0; j < entries.size(); ++j) {
            const ProximityGate::Entry& a = entries[i];
            const ProximityGate::Entry& b = entries[j];
            if (i == j || !(a.meets & b.layers)) continue;
            const float d = a.reach + b.reach + margin;
            const float dx = a.x - b.x, dy = a.y - b.y;
            if (dx * dx + dy * dy <= d * d) near[i] = 1;
        }
    return near;
}

TEST(ProximityGateTest, FindsExactlyTheEntriesWithAPartnerNearby) {
    struct Case {
        const char* what;
        int entries;
        float field;      // entries lie in ±field, world units
        int layers;       // layers in use, 1..32
        float wideShare;  // share of entries whose reach covers very many cells
        int seed;
    };
    const Case cases[] = {
        {"a thin field of many kinds", 600, 200, 8, 0.0f, 1},
        {"a crowd in a few cells", 400, 6, 4, 0.0f, 2},
        {"shots among a few targets", 800, 40, 2, 0.0f, 3},
        {"some huge entries", 300, 60, 5, 0.03f, 4},
        {"one layer that meets itself", 300, 30, 1, 0.0f, 5},
        {"every layer", 500, 50, 32, 0.01f, 6},
        {"nothing", 0, 10, 3, 0.0f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(uint32_t(c.seed));
        std::uniform_real_distribution<float> unit(0, 1);
        // A symmetric layer matrix, as the world keeps it.
        std::vector<uint32_t> masks(size_t(c.layers), 0);
        for (int a = 0; a < c.layers; ++a)
            for (int b = a; b < c.layers; ++b)
                if (c.layers == 1 || unit(rng) < 0.35f) {
                    masks[size_t(a)] |= 1u << b;
                    masks[size_t(b)] |= 1u << a;
                }
        ProximityGate gate(4.0f);
        std::vector<ProximityGate::Entry> entries;
        // Two passes over the same gate: nothing from the first may linger in the second.
        for (int pass = 0; pass < 2; ++pass) {
            gate.Clear();
            entries.clear();
            for (int i = 0; i < c.entries; ++i) {
                ProximityGate::Entry e;
                e.x = (unit(rng) * 2 - 1) * c.field;
                e.y = (unit(rng) * 2 - 1) * c.field;
                e.reach = unit(rng) < c.wideShare ? 20 + unit(rng) * 40 : unit(rng) * 2.5f;
                // Most bodies have one layer; a few carry colliders on two.
                for (int k = unit(rng) < 0.1f ? 2 : 1; k > 0; --k) {
                    const int layer = int(unit(rng) * float(c.layers)) % c.layers;
                    e.layers |= 1u << layer;
                    e.meets |= masks[size_t(layer)];
                }
                entries.push_back(e);
                gate.Add(e);
            }
            std::vector<uint8_t> near;
            gate.Find(0.25f, near);
            EXPECT_EQ(near, EveryPair(entries, 0.25f)) << "pass " << pass;
        }
    }
}

}  // namespace
}  // namespace eng
