/*
 * Keeps one live manager in a runtime-local slot and starts the mediation service through it.
 * Instance() answers from the slot or instantiates the template; Awake claims the slot and
 * OnDestroy frees it. The service's completion notification passes through the dispatcher's poster
 * before it reaches OnInitializeCompleted().
 */
#include "game/ads/MaxAdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/ads/ThreadDispatcher.h"

namespace game {

namespace {
struct Slot {
    engine::Ref<MaxAdsManager> live;
};
Slot& Live() { return engine::Runtime::Current()->Local<Slot>(); }
} // namespace

MaxAdsManager* MaxAdsManager::Instance() {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr)
        return nullptr;
    if (MaxAdsManager* live = Live().live.Get())
        return live;
    engine::GameObject* copy = runtime->GetResources().Instantiate(TEMPLATE_PATH);
    // Null when the template could not be instantiated or its copy carries no manager.
    return copy != nullptr ? copy->GetComponent<MaxAdsManager>() : nullptr;
}

void MaxAdsManager::Awake() {
    // A second copy destroys its own object and leaves the slot to the first.
    if (Live().live.Get() != nullptr && Live().live.Get() != this) {
        GetRuntime().GetWorld().Destroy(&Owner());
        return;
    }
    Live().live = this;
    GetRuntime().Scenes().DontDestroyOnLoad(&Owner());
}

void MaxAdsManager::OnDestroy() {
    // A duplicate on its way out must not empty the slot the first manager holds.
    if (Live().live.Get() == this)
        Live().live = nullptr;
}

void MaxAdsManager::Initialize() {
    sdk::IMediationService* service = MediationSdk::Service();
    if (service == nullptr) {
        engine::Log::Error("MaxAdsManager: no mediation service is linked");
        return;
    }
    ThreadDispatcher::Poster post = ThreadDispatcher::Install(GetRuntime()).GetPoster();
    // The notification can outlive the manager, so the closures carry a Ref and resolve it only
    // when the queued action runs.
    engine::Ref<MaxAdsManager> self = this;
    if (TarvikAdsManager* facade = TarvikAdsManager::Instance())
        facade->AdsSetting();
    service->SetUserId(USER_ID);
    service->Initialize([post, self] {
        post([self] {
            if (MaxAdsManager* manager = self.Get())
                manager->OnInitializeCompleted();
        });
    });
}

void MaxAdsManager::OpenDebuggerMenu() {
    if (sdk::IMediationService* service = MediationSdk::Service())
        service->ShowMediationDebugger();
}

} // namespace game
