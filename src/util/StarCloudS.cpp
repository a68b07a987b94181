#include "util/StarCloudS.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "util/MultiExtender.h"

StarCloudS::StarCloudS() : _createdAt(eng::Time::SinceLevelLoadPrecise()) {}

void StarCloudS::Start() {
    StartRoutine(SetRandomColor());
}

eng::Routine StarCloudS::SetRandomColor() {
    // The routine can begin only at the first-frame step, a frame after creation; the
    // first wait is shortened by that time so the change comes 55 s after creation.
    double first =
        std::max(0.0, double(INTERVAL) - (eng::Time::SinceLevelLoadPrecise() - _createdAt));
    co_await eng::Seconds(first);
    for (;;) {
        eng::Color c = Assets::MultiExtender::GetRandomColor();
        if (auto* ps = GetComponent<eng::ParticleSystem>())
            ps->main.startColor = {c.r, c.g, c.b, ALPHA};
        co_await eng::Seconds(INTERVAL);
    }
}
