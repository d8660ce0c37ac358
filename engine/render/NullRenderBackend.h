#pragma once
// The headless backend: draws nothing and counts the draw calls it would have issued.

#include "engine/render/IRenderBackend.h"

namespace engine {

/// Used by headless runs and tests. What reached the renderer is in
/// RenderSystem::LastFrame() (colours, fog, batches, overlay commands), so this backend keeps
/// no copy and costs nothing per instance. A headless game run nobody inspects asks for
/// `Frames::Skipped`: the render system then builds no frame description at all (batches and
/// overlays are a large share of a headless frame with a big crowd).
class NullRenderBackend : public IRenderBackend {
public:
    enum class Frames {
        Described, ///< the render system describes every frame (tests read LastFrame / LastStats)
        Skipped,   ///< frames arrive empty; LastFrame holds no batches, no overlay
    };

    explicit NullRenderBackend(Frames frames = Frames::Described) : _frames(frames) {}

    const char* Name() const override { return "null"; }
    void Draw(const RenderFrame& frame, FrameStats& stats) override;
    bool WantsFrameDescriptions() const override { return _frames == Frames::Described; }

    int FramesDrawn() const { return _framesDrawn; }

private:
    Frames _frames;
    int _framesDrawn = 0;
};

} // namespace engine
