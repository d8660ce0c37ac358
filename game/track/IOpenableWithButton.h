#pragma once
// Something a PlatformButton opens: the drawbridge lowers on Activate and stands raised after
// Deactivate.

namespace game {

class IOpenableWithButton {
public:
    virtual ~IOpenableWithButton() = default;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

} // namespace game
