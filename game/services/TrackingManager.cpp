/*
 * Counts closed interstitials and completed rewarded ads across launches and reports them as
 * analytics events. Awake registers the one live manager and loads both counts from the settings
 * store; the two public methods then pass their own count, key, event name and milestones to the
 * shared Track.
 */
#include "game/services/TrackingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Runtime.h"
#include "engine/settings/ISettingsStore.h"
#include "game/core/RuntimeInstance.h"
#include "game/services/FirebaseEventNames.h"
#include "game/services/FirebaseManager.h"
#include "game/services/SdkServices.h"

namespace game {

namespace {
// Adds one to `count`, stores it under `key` at once and logs the event and its milestone.
void Track(int& count, const char* key, const char* event, std::initializer_list<int> milestones,
           const std::string& milestonePrefix) {
    ++count;
    // Without a store the count still rises and is logged, but lasts only as long as this object.
    if (engine::ISettingsStore* store = SdkServices::Instance().settings) {
        store->SetInt(key, count);
        store->Save();
    }
    FirebaseManager::LogEvent(event, FirebaseParaNames::count, count);
    // Only an exact match fires: going from 4 to 5 interstitials logs "Camp_InterClose_5", and
    // going from 5 to 6 logs no milestone.
    for (int m : milestones)
        if (count == m)
            FirebaseManager::LogEvent(milestonePrefix + std::to_string(m));
}
} // namespace

TrackingManager* TrackingManager::Instance() { return RuntimeInstance<TrackingManager>::Get(); }

void TrackingManager::Awake() {
    TrackingManager* live = RuntimeInstance<TrackingManager>::Get();
    // A second manager, such as one from a reloaded scene, removes its own object before it can
    // replace the registered one or load a second copy of the counts.
    if (live != nullptr && live != this) {
        GetRuntime().GetWorld().Destroy(&Owner());
        return;
    }
    RuntimeInstance<TrackingManager>::Set(this);
    if (engine::ISettingsStore* store = SdkServices::Instance().settings) {
        _numberOfInterShown = store->GetInt(PlayerPrefSaveConstant::INTER_SHOWN_SAVE_NAME, 0);
        _numberOfRewardShown = store->GetInt(PlayerPrefSaveConstant::REWARD_SHOWN_SAVE_NAME, 0);
    }
    GetRuntime().Scenes().DontDestroyOnLoad(&Owner());
}

void TrackingManager::OnDestroy() { RuntimeInstance<TrackingManager>::Clear(this); }

void TrackingManager::TrackNumberOfInterClosedAndLogToFirebase() {
    Track(_numberOfInterShown, PlayerPrefSaveConstant::INTER_SHOWN_SAVE_NAME, FirebaseEventNames::InterClose,
          {5, 10, 15, 20}, "Camp_InterClose_");
}

void TrackingManager::TrackNumberOfRewardShownAndLogToFirebase() {
    Track(_numberOfRewardShown, PlayerPrefSaveConstant::REWARD_SHOWN_SAVE_NAME, FirebaseEventNames::RewardedComplete,
          {3, 6, 10, 20}, "Camp_RewardedComplete_");
}

} // namespace game
