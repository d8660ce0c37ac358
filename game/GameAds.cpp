#include "game/GameAds.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "game/GameAdsService.h"
#include "game/ads/AdsTemplates.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/services/Ads.h"
#include "sdk/mediation/StandInMediation.h"
#include "sdk/mediation/StandInMediationClock.h"
#include "sdk/profile/ServiceProfile.h"

namespace game {

namespace {
constexpr const char* SDK_KEY_VARIABLE = "CROWDRUN_ADS_SDK_KEY";

/// The runtime's ads service, kept as long as the runtime.
struct GameAdsSlot {
    std::unique_ptr<GameAdsService> service;
};

// The settings file wins over the environment variable; a missing file, a parse failure or a key
// that is not a string falls through to the variable.
std::string SdkKeyFromSettings(const std::string& dataFolder) {
    if (!dataFolder.empty()) {
        std::ifstream in(std::filesystem::path(dataFolder) / sdk::ServiceProfile::FILE_NAME);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            // With exceptions off, malformed JSON yields a discarded value, which is_object()
            // rejects.
            nlohmann::json file = nlohmann::json::parse(text.str(), nullptr, false);
            if (file.is_object())
                if (auto it = file.find("ads_sdk_key"); it != file.end() && it->is_string())
                    return it->get<std::string>();
        }
    }
    const char* env = std::getenv(SDK_KEY_VARIABLE);
    return env != nullptr ? env : "";
}
} // namespace

std::shared_ptr<sdk::StandInMediation> InstallGameAds(engine::Runtime& runtime, const GameAdsOptions& options) {
    AdsTemplates::Register(runtime);
    std::string error;
    sdk::StandInMediationOptions mediation;
    mediation.profile = sdk::MediationProfile::Load(options.dataFolder, options.profileName, error);
    if (!error.empty())
        engine::Log::Error("Ads: " + error);
    // Headless runs take their time from the clock system added below and close ads by themselves.
    mediation.drivenClock = runtime.Options().headless;
    mediation.autoCloseAds = runtime.Options().headless;
    auto standIn = std::make_shared<sdk::StandInMediation>(runtime, mediation);
    MediationSdk::Set(standIn);
    if (mediation.drivenClock)
        runtime.AddSystem(std::make_unique<sdk::StandInMediationClock>(standIn));

    auto& slot = runtime.Local<GameAdsSlot>();
    // The slot owns the service; the two calls below receive only raw pointers, so it must stay
    // alive while they use it.
    slot.service = std::make_unique<GameAdsService>(mediation.profile.offline);
    Ads::SetService(slot.service.get());
    TarvikAdsManager::SetHost(slot.service.get());
    if (TarvikAdsManager* manager = TarvikAdsManager::Instance()) {
        if (const AdsNetworkSetting* setting = manager->AdsSetting()) {
            // AdsSetting() gives read-only access, so a copy is changed and handed back whole; its
            // other fields stay as they were.
            AdsNetworkSetting withKey = *setting;
            withKey.SDKKey = SdkKeyFromSettings(options.dataFolder);
            manager->SetAdsSetting(withKey);
        }
    }
    engine::Log::Info("Ads: mediation stand-in profile \"" + mediation.profile.name + "\"");
    return standIn;
}

} // namespace game
