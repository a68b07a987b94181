#pragma once
// A 64-bit signature of what a frame is drawn from (FNV-1a over 32-bit words), to tell
// whether a picture would come out the same as the one on screen. Equal inputs give
// equal signatures; a difference almost surely gives a different one.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace eng {

class FrameSignature {
public:
    // Adds `bytes` bytes of `data` (any length; the tail shorter than a word byte by byte).
    void Add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 4 <= bytes; i += 4) {
            uint32_t w;
            std::memcpy(&w, p + i, 4);
            Mix(w);
        }
        for (; i < bytes; ++i) Mix(p[i]);
    }
    uint64_t Value() const { return h_; }

private:
    void Mix(uint32_t w) { h_ = (h_ ^ w) * 0x100000001b3ull; }
    uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace eng
