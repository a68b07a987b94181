#include "engine/physics/ProximityGate.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// An entry covering more cells than this is checked against all entries instead.
constexpr int64_t kMaxCells = 64;
// Cell coordinates stay well inside int range, whatever the positions.
constexpr float kMaxCoordinate = 1e8f;

uint32_t Hash(int64_t cx, int64_t cy) {
    uint32_t h = uint32_t(cx) * 0x9E3779B1u ^ uint32_t(cy) * 0x85EBCA77u;
    return h ^ (h >> 15);
}

}  // namespace

ProximityGate::ProximityGate(float cellSize) : cell_(cellSize > 0 ? cellSize : 4.0f) {}

void ProximityGate::Test(size_t a, size_t b, float margin, std::vector<uint8_t>& near) const {
    if (a == b || (near[a] && near[b])) return;
    const Entry& ea = entries_[a];
    const Entry& eb = entries_[b];
    if (!(ea.meets & eb.layers)) return;
    const float d = ea.reach + eb.reach + margin;
    const float dx = ea.x - eb.x, dy = ea.y - eb.y;
    if (dx * dx + dy * dy > d * d) return;
    near[a] = 1;
    near[b] = 1;
}

void ProximityGate::Find(float margin, std::vector<uint8_t>& near) {
    const size_t n = entries_.size();
    near.assign(n, 0);
    size_t buckets = 64;
    while (buckets < 4 * n) buckets *= 2;
    const uint32_t mask = uint32_t(buckets - 1);
    head_.assign(buckets, -1);
    next_.clear();
    item_.clear();
    used_.clear();
    wide_.clear();

    const float inv = 1.0f / cell_;
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (!e.meets) continue;  // the matrix is symmetric: nothing meets it either
        const float r = e.reach + margin * 0.5f;
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(r)) continue;
        auto cellOf = [&](float v) {
            return int64_t(std::floor(std::clamp(v * inv, -kMaxCoordinate, kMaxCoordinate)));
        };
        const int64_t x0 = cellOf(e.x - r), x1 = cellOf(e.x + r);
        const int64_t y0 = cellOf(e.y - r), y1 = cellOf(e.y + r);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
            wide_.push_back(uint32_t(i));
            continue;
        }
        for (int64_t cx = x0; cx <= x1; ++cx)
            for (int64_t cy = y0; cy <= y1; ++cy) {
                const uint32_t h = Hash(cx, cy) & mask;
                if (head_[h] < 0) used_.push_back(h);
                next_.push_back(head_[h]);
                item_.push_back(uint32_t(i));
                head_[h] = int(next_.size() - 1);
            }
    }
    // Entries sharing a bucket share a cell (or a hash): test each pair there.
    for (uint32_t h : used_) {
        chain_.clear();
        for (int k = head_[h]; k >= 0; k = next_[size_t(k)]) chain_.push_back(item_[size_t(k)]);
        for (size_t a = 0; a + 1 < chain_.size(); ++a)
            for (size_t b = a + 1; b < chain_.size(); ++b) Test(chain_[a], chain_[b], margin, near);
    }
    for (uint32_t w : wide_)
        for (size_t j = 0; j < n; ++j) Test(w, j, margin, near);
}

}  // namespace eng
