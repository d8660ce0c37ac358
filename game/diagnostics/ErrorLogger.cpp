#include "game/diagnostics/ErrorLogger.h"

#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "game/diagnostics/DebugManager.h"
#include "game/diagnostics/ErrorLoggerSystem.h"

namespace game {

namespace {
ErrorLoggerSystem* Current() {
    engine::Runtime* runtime = engine::Runtime::Current();
    return runtime != nullptr ? runtime->GetSystem<ErrorLoggerSystem>() : nullptr;
}
} // namespace

void ErrorLogger::Initialize(std::optional<LogSetting> setting, LocalClock clock) {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr) {
        engine::Log::Error("ErrorLogger.Initialize was called while no engine is running");
        return;
    }
    ErrorLoggerSystem* system = runtime->GetSystem<ErrorLoggerSystem>();
    if (system == nullptr) {
        engine::Device* device = runtime->GetSystem<engine::Device>();
        if (device == nullptr || !device->Data().IsValid()) {
            engine::Log::Error("ErrorLogger: no data folder to keep the log in; the logger stays off");
            return;
        }
        system = runtime->AddSystem(std::make_unique<ErrorLoggerSystem>(device->Data().Path(), std::move(clock)));
    }
    LogSetting chosen = setting.value_or(LogSetting{});
    system->Apply(chosen, DebugManager::CheckDebugFlag(chosen.logFlag), DebugManager::CheckDebugFlag(chosen.showToastFlag));
}

void ErrorLogger::LogToTextFile(const std::string& message) {
    if (ErrorLoggerSystem* system = Current())
        system->WriteEntry(message, LogType::Log, "");
    else
        engine::Log::Warning("ErrorLogger.LogToTextFile before Initialize; nothing written");
}

std::vector<LogType> ErrorLogger::LogTypesIncluded() {
    ErrorLoggerSystem* system = Current();
    return system != nullptr ? system->Setting().logTypesIncluded : std::vector<LogType>{};
}

void ErrorLogger::SetLogTypesIncluded(std::vector<LogType> types) {
    if (ErrorLoggerSystem* system = Current())
        system->SetTypes(std::move(types));
}

bool ErrorLogger::IsInitialized() { return Current() != nullptr; }

} // namespace game
