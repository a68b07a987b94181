/*
 * Sets the shared Screen's size at construction and keeps the fixed frame time.
 */
#include "engine/backend/headless/HeadlessPlatform.h"

#include "engine/input/Input.h"

namespace eng {

HeadlessPlatform::HeadlessPlatform(float frameTime, int width, int height) : frameTime_(frameTime) {
    Screen::Set(width, height, 160.0f);
}

}  // namespace eng
