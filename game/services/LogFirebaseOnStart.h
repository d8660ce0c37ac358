#pragma once
// Logs an analytics event, or a screen view, when its object first becomes active.

#include <string>

#include "engine/core/Component.h"

namespace game {

/// Start (first active frame): `LogEvent(eventName)` for LogEvent, or
/// `LogScreenView(eventName, screenClass)` for ScreenName.
class LogFirebaseOnStart : public engine::Component {
public:
    enum class Type { LogEvent = 0, ScreenName = 1 };

    std::string eventName = "Unset";
    Type m_Type = Type::LogEvent;
    std::string screenClass = "Main";

    void Start() override;
};

} // namespace game
