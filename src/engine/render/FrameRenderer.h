#pragma once
// What the application draws its frames with: the world of a scene as its main camera
// sees it, the interface on top, into a window or into memory.
//
// A backend provides one (the SDL backend for a window, in the browser too, and in memory
// for the screenshots of a headless run); the application holds it through this face only.
// A run that is never asked for a picture makes none and draws nothing at all.
//
// Each frame: SetOutputRect (where the play area goes), Render, then Present. A picture
// (SavePng, ReadPixels) is the output as the last Render drew it, taken before Present.
// Main thread only.

#include <string>

#include "engine/render/PixelRect.h"

namespace eng {

struct Image;
class Scene;

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;

    // Where the play area goes in the output; an empty rectangle means the whole output.
    virtual void SetOutputRect(PixelRect rect) = 0;
    // The next Render draws even if nothing seems to have changed (the output was lost).
    virtual void Invalidate() = 0;
    // Draws the scene through its main camera, then its interface.
    virtual void Render(const Scene& scene) = 0;
    // Shows what Render drew (nothing for an output in memory).
    virtual void Present() = 0;
    // The output as last drawn, as a PNG file or as opaque RGBA pixels. False, with one
    // log line, on failure.
    virtual bool SavePng(const std::string& path) = 0;
    virtual bool ReadPixels(Image& out) = 0;
};

}  // namespace eng
