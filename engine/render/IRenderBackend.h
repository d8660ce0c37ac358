#pragma once
// The seam between the render system and a graphics API: draw one frame, read it back.

#include <string>

#include "engine/image/Image.h"
#include "engine/render/RenderFrame.h"

namespace engine {

/// A backend draws frame descriptions. The null backend draws nothing but counts; the OpenGL
/// backend draws into the current context. Backends never see scene objects.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual const char* Name() const = 0;
    /// Draws `frame` and sets `stats.drawCalls` to the number of draw calls issued.
    virtual void Draw(const RenderFrame& frame, FrameStats& stats) = 0;
    /// Copies the last drawn frame into `out` (rows from the top); false when the backend has
    /// no pixels (the null backend) or the read failed.
    virtual bool ReadPixels(Image& /*out*/) { return false; }
    /// False for a backend nobody looks at (a headless game run): the render system then hands
    /// it empty frames instead of gathering renderers, batches and overlays for nothing.
    virtual bool WantsFrameDescriptions() const { return true; }
};

} // namespace engine
