#pragma once
// The headless backend: draws nothing, counts what it would draw and keeps the last frame.

#include "engine/render/IRenderBackend.h"

namespace engine {

/// Used by headless runs and tests. `LastFrame()` is a copy of the last frame description, so a
/// test can check what reached the renderer (colours, fog, batches, overlay commands).
class NullRenderBackend : public IRenderBackend {
public:
    const char* Name() const override { return "null"; }
    void Draw(const RenderFrame& frame, FrameStats& stats) override;

    const RenderFrame& LastFrame() const { return _last; }
    int FramesDrawn() const { return _framesDrawn; }
    /// Keep a copy of every frame (costs a copy of the instance list per frame; on by default).
    void SetKeepFrames(bool keep) { _keep = keep; }

private:
    RenderFrame _last;
    int _framesDrawn = 0;
    bool _keep = true;
};

} // namespace engine
