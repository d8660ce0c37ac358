#pragma once
// The interstitial slot bound to the MAX mediation service.

#include "game/ads/AbstractInterstitial.h"

namespace game {

/// Registers its notification handlers with the service at its first load. Each handler runs
/// on the service's thread and only queues: the record's fields and the slot's handler are
/// then applied together on the main thread, in the order the service sent them.
class MaxInterstitial : public AbstractInterstitial {
public:
    bool isInitialized = false;

protected:
    void LoadNetworkInterstitial() override;
    void ShowNetworkInterstitial() override;
    bool IsInterstitialFromNetworkReady() override;

private:
    void RegisterHandlers();
};

} // namespace game
