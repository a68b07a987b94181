#pragma once
// A rectangle in output pixels (a window's drawable pixels or an image's), origin top left.

namespace eng {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace eng
