#pragma once
// A wall that falls straight at 9 units per second; reported and destroyed once
// below the play field. Walls cannot be destroyed by shots.

#include "engine/scene/Component.h"

class WallStaticS : public eng::Component {
protected:
    void Update() override;
};
