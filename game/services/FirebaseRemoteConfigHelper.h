#pragma once
// Typed access to the remote configuration: waits for the analytics services, fetches and
// activates once per launch, tells waiting start-up code, and answers reads with defaults.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/core/Callback.h"
#include "game/core/CallbackList.h"
#include "game/core/Singleton.h"
#include "sdk/remoteconfig/IRemoteConfigService.h"

namespace game {

/// Lives on an object that survives scene changes; its state is the current runtime's. The
/// fetch, activation and token run on the service's threads; their answers are applied on the
/// main thread at the start of the next frame. Reads come from the service after a
/// successful fetch, else from the cache (CacheRemoteConfig) when `cacheConfig` is Yes, else
/// from the caller's default. A value that does not convert to the type asked for never
/// reaches the caller as an error: it logs one error and the caller's default is returned.
class FirebaseRemoteConfigHelper : public engine::Component {
public:
    enum class CacheSetting { No = 0, Yes = 1 };
    using FetchCallback = Callback<bool>;

    /// The service's maximum cache age in release builds; development builds always fetch.
    static constexpr double RELEASE_CACHE_AGE_SECONDS = 12.0 * 3600.0;

    CacheSetting cacheConfig = CacheSetting::Yes;
    /// Development builds: copy the installation token to the clipboard at start-up.
    bool showFirebaseInstanceId = false;

    /// Created: becomes the runtime's helper (a second one destroys its own object), survives
    /// scene changes, and waits for the analytics services' readiness to fetch.
    void Awake() override;
    void OnDestroy() override;

    /// The live helper; else (with a warning) a new one on "FirebaseRemoteConfigHelper Temp".
    static FirebaseRemoteConfigHelper* Instance();
    /// Whether the first fetch succeeded; false (with a debug line when `logError`) otherwise.
    static bool HasInitialized(bool logError);
    /// Whether the first fetch attempt has ended.
    static bool FetchEnded();
    /// Calls back at once when the first fetch attempt has ended, else at the end of each
    /// attempt.
    static void CheckAndHandleFetchConfig(const FetchCallback& callback);

    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    /// The service itself, for callers that need more (may be null).
    static sdk::IRemoteConfigService* GetFirebaseInstance();
    /// The installation token obtained at start-up (empty until it arrives). Never log it.
    std::string GetFirebaseInstallationId() const;

private:
    static void OnFirebaseReady(bool ready);
    static void Fetch();
    static void OnFetchAnswer(const sdk::FetchResult& result);
    static void Complete(bool activated);
    template <class T, class Read, class ReadCache>
    static T Lookup(const std::string& key, T defaultValue, Read read, ReadCache readCache);

    struct State : Singleton<State> {
        std::optional<bool> initSuccess;
        CallbackList<bool> onFetchComplete;
        std::string firebaseInstanceId;
    };
};

} // namespace game
