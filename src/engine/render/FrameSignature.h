#pragma once
// A 64-bit signature of what a frame is drawn from, to tell whether a picture would come
// out the same as the one on screen. Equal inputs (the same bytes added in the same
// pieces) give equal signatures; a difference almost surely gives a different one.
//
// The bytes go through four independent lanes of 64-bit words (xor, multiply, fold the
// high half down), so the multiplications overlap: a frame's vertices are signed several
// times faster than one byte at a time, which matters because it is done every frame.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace eng {

class FrameSignature {
public:
    // Adds `bytes` bytes of `data` (any length).
    void Add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 32 <= bytes; i += 32) {
            uint64_t w[4];
            std::memcpy(w, p + i, sizeof w);
            for (int k = 0; k < 4; ++k) lane_[k] = Mix(lane_[k], w[k]);
        }
        for (; i + 8 <= bytes; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            lane_[0] = Mix(lane_[0], w);
        }
        if (i < bytes) {
            uint64_t tail = 0;
            std::memcpy(&tail, p + i, bytes - i);
            lane_[1] = Mix(lane_[1], tail);
        }
        lane_[2] = Mix(lane_[2], bytes);  // where one piece ends and the next begins
    }
    uint64_t Value() const {
        uint64_t h = kBasis;
        for (uint64_t lane : lane_) h = Mix(h, lane);
        return h;
    }

private:
    static constexpr uint64_t kBasis = 0xcbf29ce484222325ull;
    static constexpr uint64_t kOdd = 0x9e3779b97f4a7c15ull;
    static uint64_t Mix(uint64_t h, uint64_t w) {
        h = (h ^ w) * kOdd;
        return h ^ (h >> 32);
    }
    uint64_t lane_[4] = {kBasis, kBasis + 1, kBasis + 2, kBasis + 3};
};

}  // namespace eng
