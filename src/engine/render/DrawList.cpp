/*
 * Opens and switches the batches that triangles are counted into; after Clear, SetState must come
 * before AddTriangle or AddQuad, which write to the last batch.
 */
#include "engine/render/DrawList.h"

namespace eng {

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    softIndices = 0;
    filtered = false;
}

void DrawList::SetState(DrawTexture texture, DrawBlend blend) {
    if (!batches.empty()) {
        DrawBatch& last = batches.back();
        if (last.texture == texture && last.blend == blend) return;
        // Still without triangles, so it can be retargeted.
        if (last.indexCount == 0) {
            last.texture = texture;
            last.blend = blend;
            return;
        }
    }
    batches.push_back({texture, blend, int(indices.size()), 0});
}

}  // namespace eng
