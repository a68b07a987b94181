/*
 * Picks the frame interval by testing the background first, then recent input, then the motion.
 */
#include "engine/platform/FramePolicy.h"

namespace eng {

double FramePolicy::Interval(double now, bool inBackground) {
    if (inBackground) return 1.0 / kBackgroundRate;
    if (now - S().lastInput_ < kInputGrace) return 0.0;
    switch (S().motion_) {
        case Motion::Full:
            return 0.0;
        case Motion::Ambient:
            return 1.0 / kAmbientRate;
        case Motion::Still:
            return 1.0 / kStillRate;
    }
    return 0.0;
}

void FramePolicy::Reset() {
    S().motion_ = Motion::Full;
    // So far back that no real clock time falls within kInputGrace of it.
    S().lastInput_ = -1e300;
}

}  // namespace eng
