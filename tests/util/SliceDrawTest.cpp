// The slice draw: n equal slices of a 0..99 draw, and where each remainder rule sends the
// draws past the last whole slice.
#include <gtest/gtest.h>

#include "util/SliceDraw.h"

namespace {

struct Case {
    int n;
    SliceRemainder remainder;
    int draw;
    int index;
};

class SliceDraw : public ::testing::TestWithParam<Case> {};

TEST_P(SliceDraw, PicksTheSliceOrWhatTheRemainderRuleNames) {
    const Case& c = GetParam();
    EXPECT_EQ(SliceOf(c.draw, c.n, c.remainder), c.index) << "n " << c.n << ", draw " << c.draw;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SliceDraw,
    ::testing::Values(
        // n divides 100: no remainder, every rule the same.
        Case{4, SliceRemainder::ToNone, 0, 0}, Case{4, SliceRemainder::ToNone, 24, 0},
        Case{4, SliceRemainder::ToNone, 25, 1}, Case{4, SliceRemainder::ToNone, 99, 3},
        // Three effects, slices of 33: 99 is the remainder.
        Case{3, SliceRemainder::ToFirst, 98, 2}, Case{3, SliceRemainder::ToFirst, 99, 0},
        Case{3, SliceRemainder::ToNone, 99, -1}, Case{3, SliceRemainder::ToLast, 99, 2},
        // Seven loot kinds, slices of 14: 84..97 the seventh, 98 and 99 the remainder.
        Case{7, SliceRemainder::ToLast, 83, 5}, Case{7, SliceRemainder::ToLast, 84, 6},
        Case{7, SliceRemainder::ToLast, 98, 6}, Case{7, SliceRemainder::ToNone, 98, -1},
        // Nine enemy models, slices of 11: the last one also takes 99.
        Case{9, SliceRemainder::ToLast, 87, 7}, Case{9, SliceRemainder::ToLast, 88, 8},
        Case{9, SliceRemainder::ToLast, 99, 8},
        // Nothing to choose from, and draws outside 0..99.
        Case{0, SliceRemainder::ToFirst, 10, -1}, Case{3, SliceRemainder::ToFirst, -1, -1},
        Case{3, SliceRemainder::ToFirst, 100, -1}));

}  // namespace
