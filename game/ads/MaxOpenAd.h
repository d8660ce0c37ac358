#pragma once
// The app-open slot bound to the MAX mediation service.

#include "game/ads/AbstractOpenAd.h"

namespace game {

/// Registers its notification handlers at its first load; each queues its work on the main
/// thread (the revenue one too: tracking reads the game's analytics there).
class MaxOpenAd : public AbstractOpenAd {
public:
    bool isInitialized = false;

protected:
    void LoadNetworkOpenAd() override;
    void ShowNetworkOpenAd() override;
    bool IsOpenAdFromNetworkReady() override;

private:
    void RegisterHandlers();
};

} // namespace game
