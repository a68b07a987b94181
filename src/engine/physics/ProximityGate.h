#pragma once
// Finds which of a set of circles have a partner nearby (used inside the physics world).
//
// Box2D's broadphase spends most of a step re-inserting and querying bodies that moved,
// and a body moving more than a tenth of a unit per step is re-inserted every step. The
// world keeps bodies that cannot touch anything soon out of Box2D altogether; this pass
// tells which ones may: every entry is a circle around a body (its reach) with the layers
// it is on and the layers it meets, and an entry is near when the circle of an entry it
// meets comes within a margin. A uniform grid keeps the cost linear in the number of
// entries; circles that cover very many cells are checked against every entry.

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
    void Test(std::size_t a, std::size_t b, float margin, std::vector<uint8_t>& near) const;

    float cell_;
    std::vector<Entry> entries_;
    std::vector<int> head_;        // hash bucket -> first insertion
    std::vector<int> next_;        // insertion -> next in its bucket
    std::vector<uint32_t> item_;   // insertion -> entry
    std::vector<uint32_t> used_;   // buckets with insertions
    std::vector<uint32_t> wide_;   // entries that cover too many cells
    std::vector<uint32_t> chain_;  // scratch: the entries of one bucket
};

}  // namespace eng
