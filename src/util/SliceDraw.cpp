/*
 * Finds the slice by integer division and sends a remainder draw where the caller chose.
 */
#include "util/SliceDraw.h"

int SliceOf(int draw, int n, SliceRemainder remainder) {
    if (n <= 0 || draw < 0) return -1;
    const int width = 100 / n;
    // With n above 100 the width is 0, and the division below would fail.
    if (width == 0) return -1;
    const int slice = draw / width;
    if (slice < n) return slice;
    // With n = 3 the width is 33, so draw 99 gives slice 3 and is remainder.
    if (draw > 99) return -1;
    switch (remainder) {
        case SliceRemainder::ToFirst:
            return 0;
        case SliceRemainder::ToLast:
            return n - 1;
        case SliceRemainder::ToNone:
            break;
    }
    return -1;
}
