#pragma once
// The headless backend: draws nothing and counts the draw calls it would have issued.

#include "engine/render/IRenderBackend.h"

namespace engine {

/// Used by headless runs and tests. What reached the renderer is in
/// RenderSystem::LastFrame() (colours, fog, batches, overlay commands), so this backend keeps
/// no copy and costs nothing per instance.
class NullRenderBackend : public IRenderBackend {
public:
    const char* Name() const override { return "null"; }
    void Draw(const RenderFrame& frame, FrameStats& stats) override;

    int FramesDrawn() const { return _framesDrawn; }

private:
    int _framesDrawn = 0;
};

} // namespace engine
