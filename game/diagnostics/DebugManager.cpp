#include "game/diagnostics/DebugManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "game/core/CommonFunctions.h"

namespace game {

void DebugManager::Awake() {
    State& state = State::Instance();
    CommonFunctions::SetRootThenDontDestroy(&Owner());
    if (state.instance && state.instance.Get() != this) {
        Owner().GetWorld().Destroy(&Owner());
        return;
    }
    state.instance = this;
}

DebugManager* DebugManager::instance() { return State::Instance().instance.Get(); }

bool DebugManager::DebugModeActive() { return State::Instance().debugModeActive; }

void DebugManager::SetDebugModeActive(bool active) {
    State& state = State::Instance();
    state.debugModeActive = active;
    // A copy: a callback may remove itself (an object hiding itself and going away).
    auto callbacks = state.onDebugModeChange;
    for (auto& [id, callback] : callbacks)
        if (callback)
            callback(active);
}

bool DebugManager::IsDevelopmentBuild() {
    engine::Runtime* runtime = engine::Runtime::Current();
    engine::Device* device = runtime != nullptr ? runtime->GetSystem<engine::Device>() : nullptr;
    return device != nullptr && device->IsDevelopmentBuild();
}

bool DebugManager::IsDebugMode() { return IsDevelopmentBuild() && DebugModeActive(); }

bool DebugManager::CheckDebugFlag(DebugModeFlag flag) {
    return EvaluateDebugFlag(flag, IsDevelopmentBuild(), DebugModeActive());
}

std::string DebugManager::LogCurrentGameDetail() {
    return CurrentStageName() + "-" + std::to_string(currentSeed());
}

int DebugManager::AddDebugModeListener(std::function<void(bool)> callback) {
    State& state = State::Instance();
    int id = state.nextId++;
    state.onDebugModeChange.emplace_back(id, std::move(callback));
    return id;
}

void DebugManager::RemoveDebugModeListener(int id) {
    auto& list = State::Instance().onDebugModeChange;
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

std::string& DebugManager::CurrentStageName() { return State::Instance().currentStageName; }
int& DebugManager::currentSeed() { return State::Instance().currentSeed; }

} // namespace game
