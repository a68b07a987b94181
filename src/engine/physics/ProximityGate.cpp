#include "engine/physics/ProximityGate.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// An entry covering more cells than this is checked against all entries instead.
constexpr int64_t kMaxCells = 64;
// Cell coordinates stay well inside int range, whatever the positions.
constexpr float kMaxCoordinate = 1e8f;

uint32_t Hash(int32_t cx, int32_t cy, uint32_t group) {
    uint32_t h = uint32_t(cx) * 0x9E3779B1u ^ uint32_t(cy) * 0x85EBCA77u ^ group * 0xC2B2AE3Du;
    return h ^ (h >> 15);
}

// floor(v / cell) of a finite v as a cell coordinate, clamped well inside int range.
int32_t CellOf(float v, float inv) {
    const float t = std::clamp(v * inv, -kMaxCoordinate, kMaxCoordinate);
    const int32_t c = int32_t(t);  // toward zero: one less below zero, without a branch
    return c - int32_t(float(c) > t);
}

}  // namespace

ProximityGate::ProximityGate(float cellSize) : cell_(cellSize > 0 ? cellSize : 4.0f) {}

void ProximityGate::Test(size_t a, size_t b, float margin, std::vector<uint8_t>& near) const {
    if (a == b || (near[a] && near[b])) return;
    const Entry& ea = entries_[a];
    const Entry& eb = entries_[b];
    const bool aMeets = (ea.meets & eb.layers) != 0;
    const bool bMeets = (eb.meets & ea.layers) != 0;
    if (!aMeets && !bMeets) return;
    const float d = ea.reach + eb.reach + margin;
    const float dx = ea.x - eb.x, dy = ea.y - eb.y;
    if (dx * dx + dy * dy > d * d) return;
    if (aMeets) near[a] = 1;
    if (bMeets) near[b] = 1;
}

inline bool ProximityGate::Cells(const Entry& e, float margin, Span& span) const {
    const float r = e.reach + margin * 0.5f;
    if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(r)) return false;
    const float inv = 1.0f / cell_;
    span.x0 = CellOf(e.x - r, inv);
    span.x1 = CellOf(e.x + r, inv);
    span.y0 = CellOf(e.y - r, inv);
    span.y1 = CellOf(e.y + r, inv);
    return true;
}

uint32_t ProximityGate::GroupOf(const Entry& e) {
    for (uint32_t g = 0; g < groups_.size(); ++g)
        if (groups_[g].layers == e.layers && groups_[g].meets == e.meets) return g;
    groups_.push_back({e.layers, e.meets, 0, false});
    return uint32_t(groups_.size() - 1);
}

void ProximityGate::Find(float margin, std::vector<uint8_t>& near) {
    const size_t n = entries_.size();
    near.assign(n, 0);
    groups_.clear();
    group_.assign(n, kNoGroup);
    wide_.clear();

    // Entries fall into groups of the same layers and meetings (a handful: one per kind
    // of body). Pairs are looked for only between groups that can meet, and the smaller
    // group of each such pair is the one put in the grid: the many shots of a layer that
    // meets nothing of its own look up the few targets around them, and never one another.
    spans_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (!e.meets) continue;  // the matrix is symmetric: nothing meets it either
        Span& span = spans_[i];
        if (!Cells(e, margin, span)) continue;
        if ((int64_t(span.x1) - span.x0 + 1) * (int64_t(span.y1) - span.y0 + 1) > kMaxCells) {
            wide_.push_back(uint32_t(i));
            continue;
        }
        uint32_t g = lastGroup_ < groups_.size() && groups_[lastGroup_].layers == e.layers &&
                             groups_[lastGroup_].meets == e.meets
                         ? lastGroup_
                         : GroupOf(e);
        lastGroup_ = g;
        group_[i] = g;
        Group& group = groups_[g];
        ++group.count;
        group.cells += size_t(span.x1 - span.x0 + 1) * size_t(span.y1 - span.y0 + 1);
        group.box.x0 = std::min(group.box.x0, span.x0);
        group.box.x1 = std::max(group.box.x1, span.x1);
        group.box.y0 = std::min(group.box.y0, span.y0);
        group.box.y1 = std::max(group.box.y1, span.y1);
    }

    // Which groups go into the grid, and which pairs of groups are looked for.
    pairs_.clear();
    size_t inserted = 0;
    for (uint32_t g = 0; g < groups_.size(); ++g)
        for (uint32_t h = g; h < groups_.size(); ++h) {
            const Group& a = groups_[g];
            const Group& b = groups_[h];
            if (!(a.meets & b.layers) && !(b.meets & a.layers)) continue;
            // The larger group asks, the smaller one is in the grid.
            const uint32_t grid = a.count <= b.count ? g : h;
            const uint32_t ask = grid == g ? h : g;
            pairs_.push_back({ask, grid});
            if (!groups_[grid].inGrid) {
                groups_[grid].inGrid = true;
                inserted += groups_[grid].cells;
            }
        }

    if (!pairs_.empty()) {
        size_t buckets = 16;
        while (buckets < 4 * inserted) buckets *= 2;
        const uint32_t mask = uint32_t(buckets - 1);
        head_.assign(buckets, -1);
        cells_.clear();
        for (size_t i = 0; i < n; ++i) {
            const uint32_t g = group_[i];
            if (g == kNoGroup || !groups_[g].inGrid) continue;
            const Span& s = spans_[i];
            for (int32_t cx = s.x0; cx <= s.x1; ++cx)
                for (int32_t cy = s.y0; cy <= s.y1; ++cy) {
                    const uint32_t h = Hash(cx, cy, g) & mask;
                    cells_.push_back({cx, cy, g, uint32_t(i), head_[h]});
                    head_[h] = int(cells_.size() - 1);
                }
        }
        // Every entry of an asking group looks in the cells it covers for the entries of
        // the grid group there. Two entries within reach of each other share a cell.
        for (size_t i = 0; i < n; ++i) {
            const uint32_t g = group_[i];
            if (g == kNoGroup) continue;
            const Span& s = spans_[i];
            for (const GroupPair& p : pairs_) {
                if (p.ask != g) continue;
                const Span& box = groups_[p.grid].box;
                const int32_t x0 = std::max(s.x0, box.x0), x1 = std::min(s.x1, box.x1);
                const int32_t y0 = std::max(s.y0, box.y0), y1 = std::min(s.y1, box.y1);
                for (int32_t cx = x0; cx <= x1; ++cx)
                    for (int32_t cy = y0; cy <= y1; ++cy) {
                        const uint32_t h = Hash(cx, cy, p.grid) & mask;
                        for (int k = head_[h]; k >= 0; k = cells_[size_t(k)].next) {
                            const Cell& c = cells_[size_t(k)];
                            if (c.x == cx && c.y == cy && c.group == p.grid)
                                Test(i, c.entry, margin, near);
                        }
                    }
            }
        }
    }
    for (uint32_t w : wide_)
        for (size_t j = 0; j < n; ++j) Test(w, j, margin, near);
}

}  // namespace eng
