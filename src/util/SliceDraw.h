#pragma once
// Choices among n things by a draw from 0 to 99: the draws are cut into n equal slices
// of 100 / n each (integer division), slice i holding i * (100 / n) .. (i + 1) * (100 / n) - 1.
// When n does not divide 100, the draws past the last whole slice are the remainder,
// and each choice names where the remainder goes.

enum class SliceRemainder {
    ToFirst,  // the remainder picks the first thing
    ToLast,   // the remainder picks the last thing (the last slice is the wider)
    ToNone,   // the remainder picks nothing
};

// The index 0..n-1 that `draw` (0..99) picks among n things, or -1 for none (the
// remainder with ToNone, n <= 0, or a draw outside 0..99 that no slice holds).
int SliceOf(int draw, int n, SliceRemainder remainder);
