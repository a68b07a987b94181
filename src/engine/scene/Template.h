#pragma once
// Templates: stored scene objects that are copied into the scene on demand.
//
// A template is a name, a default position and rotation, and a builder that fills
// a fresh root object (already named after the template) with children,
// components and their tuning values. Builders wire references inside the copy
// themselves. Templates are defined by the content and read, never written, by
// game code, which refers to them as `const Template*`.

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Object;

struct Template {
    std::string name;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    std::function<void(Object& root)> build;
};

using TemplatePtr = const Template*;

}  // namespace eng
