#pragma once
// Finds which of a set of circles have a partner nearby (used inside the physics world).
//
// Box2D's broadphase spends most of a step re-inserting and querying bodies that moved,
// and a body moving more than a tenth of a unit per step is re-inserted every step. The
// world keeps bodies that cannot touch anything soon out of Box2D altogether; this pass
// tells which ones may: every entry is a circle around a body (its reach) with the layers
// it is on and the layers it meets, and an entry is near when the circle of an entry it
// meets comes within a margin. Entries with the same layers and meetings form a group;
// for each pair of groups that can meet, the smaller one goes into a uniform grid and the
// larger one looks its entries up there, so the cost is linear in the number of entries
// and entries that cannot meet one another (shots of one side) are never compared.
// Circles that cover very many cells are checked against every entry.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class ProximityGate {
public:
    struct Entry {
        float x = 0, y = 0;   // centre, world units
        float reach = 0;      // radius around the centre that holds every shape
        uint32_t layers = 0;  // bit l: a shape on layer l
        uint32_t meets = 0;   // bit l: a shape that can touch layer l
    };

    // `cellSize`: grid cell side, world units; about twice the reach of a typical entry
    // plus the margin.
    explicit ProximityGate(float cellSize = 4.0f);

    void Clear() { entries_.clear(); }
    void Add(const Entry& e) { entries_.push_back(e); }
    std::size_t Size() const { return entries_.size(); }

    // Sets near[i] to 1 for every entry i that has a partner j (i meets j's layers) whose
    // circle lies within `margin` of its own, and to 0 for the others.
    void Find(float margin, std::vector<uint8_t>& near);

private:
    static constexpr uint32_t kNoGroup = ~0u;
    struct Span {
        int32_t x0 = 0, x1 = -1, y0 = 0, y1 = -1;  // cells covered, inclusive
    };
    struct Group {
        uint32_t layers = 0;
        uint32_t meets = 0;
        std::size_t count = 0;                                 // entries in the grid or asking
        std::size_t cells = 0;                                 // cells they cover
        Span box{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};  // round every entry's cells
        bool inGrid = false;  // the smaller side of some pair of groups that meet
    };
    // One cell covered by one entry of a group in the grid.
    struct Cell {
        int32_t x, y;
        uint32_t group;
        uint32_t entry;
        int next;  // the next cell in the same bucket, or -1
    };
    struct GroupPair {
        uint32_t ask;   // the group whose entries look up
        uint32_t grid;  // the group looked up in the grid
    };

    void Test(std::size_t a, std::size_t b, float margin, std::vector<uint8_t>& near) const;
    // The cells an entry covers with half the margin round it; false when not finite.
    bool Cells(const Entry& e, float margin, Span& span) const;
    uint32_t GroupOf(const Entry& e);

    float cell_;
    std::vector<Entry> entries_;
    std::vector<Group> groups_;
    std::vector<uint32_t> group_;  // entry -> group; kNoGroup: not in the grid pass
    std::vector<Span> spans_;      // entry -> cells covered
    std::vector<GroupPair> pairs_;
    uint32_t lastGroup_ = 0;      // the group of the last entry, tried first
    std::vector<int> head_;       // hash bucket -> its first cell
    std::vector<Cell> cells_;     // the grid's cells
    std::vector<uint32_t> wide_;  // entries that cover too many cells
};

}  // namespace eng
