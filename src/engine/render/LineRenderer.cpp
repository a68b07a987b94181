/*
 * Keeps a line's points in a vector, with both indexed accessors checking against its current
 * size.
 */
#include "engine/render/LineRenderer.h"

namespace eng {

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line instead of wrapping to a huge size_t.
    positions_.resize(size_t(count > 0 ? count : 0));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < positionCount()) positions_[size_t(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[size_t(index)] : Vec3{};
}

}  // namespace eng
