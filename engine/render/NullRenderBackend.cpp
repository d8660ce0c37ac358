/*
 * Fills in the draw-call count and tallies frames without drawing.
 */
#include "engine/render/NullRenderBackend.h"

namespace engine {

void NullRenderBackend::Draw(const RenderFrame& frame, FrameStats& stats) {
    stats.drawCalls = CountDrawCalls(frame);
    ++_framesDrawn;
}

} // namespace engine
