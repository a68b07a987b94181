#pragma once
// What the component of a HazardKind's template is to the level director: placed at the
// top of the field, it is launched once with its pace's speed, before its first frame.

class Hazard {
public:
    // speed: world units per second as the row's pace gives it (its meaning is the
    // hazard's own: a fall, a drift along a path).
    virtual void Launch(int speed) = 0;

protected:
    Hazard() = default;
    ~Hazard() = default;
};
