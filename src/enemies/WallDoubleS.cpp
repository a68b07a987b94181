/*
 * Drops the pair through its root object and swings the halves in mirror image, steered by the
 * first half's x alone.
 */
#include "enemies/WallDoubleS.h"

#include "enemies/WallFall.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void WallDoubleS::Start() {
    _wall1 = GetObject().Child(0);
    _wall2 = GetObject().Child(1);
    // Even the smallest draw puts the left turning point at -20, left of the right one at -15.
    _maxPosX = eng::Random::Range(20, 42);
}

void WallDoubleS::Update() {
    if (!WallFall::Running()) return;
    eng::Object& root = GetObject();
    WallFall::Fall(root);
    float s = WallFall::SidewaysSpeed();
    if (_wall1 && _wall2) {
        float x = _wall1->Position().x;
        float step = eng::Time::DeltaTime() * s;
        if (_moveToRight) {
            if (x < -15.0f) {
                _wall1->TranslateSelf({step, 0, 0});
                _wall2->TranslateSelf({-step, 0, 0});
            } else {
                // The turning frame only flips the direction; the sideways movement resumes in the
                // next one.
                _moveToRight = false;
            }
        } else {
            if (x > float(-_maxPosX)) {
                _wall1->TranslateSelf({-step, 0, 0});
                _wall2->TranslateSelf({step, 0, 0});
            } else {
                _moveToRight = true;
            }
        }
    }
    WallFall::ReportBelowField(root);
}
