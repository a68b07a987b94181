#pragma once
// Marks a part of a boss model; it has no behaviour of its own.

#include "engine/scene/Component.h"

class BossPartS : public eng::Component {};
