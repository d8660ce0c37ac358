#pragma once
// The question touch input asks the user interface: is this screen pixel on one of your widgets?

#include <glm/glm.hpp>

namespace engine {

/// Implemented by the UI event system, which knows the canvases and what blocks pointer input.
class IPointerOverUi {
public:
    virtual ~IPointerOverUi() = default;
    /// `pixel` is in screen pixels, origin bottom-left. Called during the frame's input phase.
    virtual bool IsPointerOverUi(glm::vec2 pixel) = 0;
};

} // namespace engine
