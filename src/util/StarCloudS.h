#pragma once
// The background tint: every 55 seconds the particle system on this object takes a
// new random start colour (GetRandomColor's r, g, b with alpha 175, passed on as it
// is), so the stars and clouds slowly change colour. Particles already shown keep
// theirs. The first change comes 55 seconds after the component is created; the
// routine runs until the object is destroyed and does not stop for the game's pause.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class StarCloudS : public eng::Component {
public:
    StarCloudS();

    static constexpr float INTERVAL = 55.0f;  // seconds
    static constexpr float ALPHA = 175.0f;

protected:
    void Start() override;

private:
    eng::Routine SetRandomColor();

    double _createdAt;  // engine clock at creation, seconds
};
