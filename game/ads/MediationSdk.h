#pragma once
// The mediation service the current runtime's ads layer talks to (set by the boot or a test).

#include <memory>

#include "sdk/mediation/IMediationService.h"

namespace game {

/// One per runtime. Without a service the network components log and report nothing, as an
/// SDK that was never linked.
struct MediationSdk {
    std::shared_ptr<sdk::IMediationService> service;

    static MediationSdk& Get();
    static sdk::IMediationService* Service() { return Get().service.get(); }
    static void Set(std::shared_ptr<sdk::IMediationService> service) { Get().service = std::move(service); }
};

} // namespace game
