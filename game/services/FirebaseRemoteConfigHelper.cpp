/*
 * Drives one fetch-and-activate cycle of the remote configuration and answers typed reads from its
 * outcome. Awake registers the component and waits for readiness; OnFirebaseReady asks for the
 * installation token and starts Fetch, whose answer passes through OnFetchAnswer to Complete.
 * Complete records the outcome in the shared State and then tells the waiting callbacks. Service
 * answers arrive on other threads, so each one is posted through the main-thread inbox before it
 * touches State. The typed getters share Lookup, which picks the source and turns a failed
 * conversion into the caller's default.
 */
#include "game/services/FirebaseRemoteConfigHelper.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/RuntimeInstance.h"
#include "game/services/CacheRemoteConfig.h"
#include "game/services/FirebaseEventNames.h"
#include "game/services/FirebaseManager.h"
#include "game/services/MainThreadInbox.h"
#include "game/services/SdkServices.h"

namespace game {

namespace {
// Each request below answers exactly once, so it is an expected answer.
MainThreadInbox::Poster Poster() {
    // Expect counts an outstanding answer as soon as it is called, so take a poster only for a
    // request that is about to be sent. Without a current runtime the poster discards its jobs,
    // which spares the callers a null check.
    engine::Runtime* runtime = engine::Runtime::Current();
    return runtime != nullptr ? MainThreadInbox::Find(*runtime).Expect() : [](std::function<void()>) {};
}
} // namespace

FirebaseRemoteConfigHelper* FirebaseRemoteConfigHelper::Instance() {
    if (FirebaseRemoteConfigHelper* live = RuntimeInstance<FirebaseRemoteConfigHelper>::Get())
        return live;
    engine::Runtime* runtime = engine::Runtime::Current();
    // Callers must be ready for null: without a runtime there is no world to create the object in.
    if (runtime == nullptr)
        return nullptr;
    engine::Log::Warning("No FirebaseRemoteConfigHelper instance found, new instance will be created.");
    engine::GameObject* object = runtime->GetWorld().CreateGameObject("FirebaseRemoteConfigHelper Temp");
    return object->AddComponent<FirebaseRemoteConfigHelper>();
}

void FirebaseRemoteConfigHelper::Awake() {
    FirebaseRemoteConfigHelper* live = RuntimeInstance<FirebaseRemoteConfigHelper>::Get();
    // A duplicate leaves before registering, so the first helper stays in place and no second
    // fetch starts. It takes its whole owner with it, so the component needs an object of its own.
    if (live != nullptr && live != this) {
        GetRuntime().GetWorld().Destroy(&Owner());
        return;
    }
    RuntimeInstance<FirebaseRemoteConfigHelper>::Set(this);
    GetRuntime().Scenes().DontDestroyOnLoad(&Owner());
    // Registration comes before the wait because OnFirebaseReady is static and finds the
    // component's settings through RuntimeInstance.
    FirebaseManager::CheckWaitForReady(FetchCallback(&FirebaseRemoteConfigHelper::OnFirebaseReady));
}

void FirebaseRemoteConfigHelper::OnDestroy() { RuntimeInstance<FirebaseRemoteConfigHelper>::Clear(this); }

void FirebaseRemoteConfigHelper::OnFirebaseReady(bool ready) {
    State& state = State::Instance();
    // Failed readiness also counts as an ended attempt: with initSuccess set, FetchEnded turns
    // true and later CheckAndHandleFetchConfig calls are answered at once. It is set before Invoke
    // so that a callback asking for the state sees the outcome.
    if (!ready) {
        state.initSuccess = false;
        state.onFetchComplete.Invoke(false);
        return;
    }
    SdkServices& services = SdkServices::Instance();
    if (!services.remoteConfig) {
        Complete(false);
        return;
    }
    MainThreadInbox::Poster post = Poster();
    services.remoteConfig->GetInstallationTokenAsync([post](bool ok, std::string token) {
        // The check of ok sits inside the posted job, so a failed token request still ends its
        // expectation and a headless frame does not wait for it until the limit.
        post([ok, token = std::move(token)] {
            if (!ok)
                return;
            State::Instance().firebaseInstanceId = token;
            // Looked up when the token arrives rather than captured, as the helper may have been
            // destroyed in the meantime.
            FirebaseRemoteConfigHelper* helper = RuntimeInstance<FirebaseRemoteConfigHelper>::Get();
            engine::Runtime* runtime = engine::Runtime::Current();
            if (helper != nullptr && helper->showFirebaseInstanceId && SdkServices::Instance().developmentBuild &&
                runtime != nullptr)
                if (auto* device = runtime->GetSystem<engine::Device>())
                    device->GetClipboard().SetText(token);
        });
    });
    engine::Log::Info("Firebase ready: True");
    // No in-app defaults on the service: a key it does not know reads as its empty value.
    services.remoteConfig->SetDefaults({});
    FirebaseRemoteConfigHelper* helper = RuntimeInstance<FirebaseRemoteConfigHelper>::Get();
    // Subscribed before Fetch so that the outcome of this very fetch reaches the cache.
    if (helper != nullptr && helper->cacheConfig == CacheSetting::Yes)
        state.onFetchComplete.Add(FetchCallback(&CacheRemoteConfig::OnFetchRemoteConfig));
    Fetch();
}

void FirebaseRemoteConfigHelper::Fetch() {
    if (!FirebaseManager::FirebaseReady())
        return;
    auto service = SdkServices::Instance().remoteConfig;
    if (!service)
        return;
    engine::Log::Info("Fetching data...");
    // A release build passes 12 * 3600 = 43200 seconds, so values fetched three hours ago are
    // still fresh enough; zero makes any cached value too old.
    double maxAge = SdkServices::Instance().developmentBuild ? 0.0 : RELEASE_CACHE_AGE_SECONDS;
    MainThreadInbox::Poster post = Poster();
    // The result is copied into the posted job because that job runs after the service's callback
    // has returned.
    service->FetchAsync(maxAge, [post](sdk::FetchResult result) { post([result] { OnFetchAnswer(result); }); });
}

void FirebaseRemoteConfigHelper::OnFetchAnswer(const sdk::FetchResult& result) {
    // Activation is a second request and needs its own poster, since the fetch's expectation ended
    // when its answer was posted. In a headless run the activation is therefore awaited at the
    // following frame begin. Its flag is ignored: either answer completes as a success.
    if (result.ok) {
        auto service = SdkServices::Instance().remoteConfig;
        MainThreadInbox::Poster post = Poster();
        service->ActivateAsync([post](bool) { post([] { Complete(true); }); });
        return;
    }
    engine::Log::Warning("Remote config fetch failed: " + result.message);
    std::string warning = "Firebase Error: code " + std::to_string(result.errorCode) + ", " + result.message;
    engine::Log::Warning(warning);
    // Code 1 is reported as an analytics event, any other code through the crash reporting calls.
    // Code 8 with the message "busy" is reported as "Firebase Error: code 8, busy". Both branches
    // go on to Complete(false), so waiting callers are released.
    if (result.errorCode == 1) {
        FirebaseManager::LogEvent(FirebaseEventNames::FirebaseRCH_Fetch_ErrorCode_1, "message", result.message);
    } else {
        FirebaseManager::LogCrashlytics(warning);
        FirebaseManager::LogException(std::runtime_error(warning), true);
    }
    Complete(false);
}

void FirebaseRemoteConfigHelper::Complete(bool activated) {
    State& state = State::Instance();
    if (activated) {
        engine::Log::Info("Fetch async done");
        state.initSuccess = true;
        state.onFetchComplete.Invoke(true);
    } else {
        engine::Log::Info("Fetch async failed. Either because Firebase fetch failed or an exception was thrown in "
                          "callbacks");
        // A failure is recorded only when nothing was recorded before. After one success a failed
        // refetch leaves initSuccess true and reads keep coming from the service, although the
        // callbacks hear false.
        if (!state.initSuccess.has_value())
            state.initSuccess = false;
        state.onFetchComplete.Invoke(false);
    }
}

bool FirebaseRemoteConfigHelper::HasInitialized(bool logError) {
    // An attempt still running and a failed one both read as false here; FetchEnded tells them
    // apart.
    bool result = State::Instance().initSuccess.value_or(false);
    if (!result && logError)
        engine::Log::Info("Firebase Remote has not initialized successfully.");
    return result;
}

bool FirebaseRemoteConfigHelper::FetchEnded() { return State::Instance().initSuccess.has_value(); }

void FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(const FetchCallback& callback) {
    // A late caller gets the recorded outcome, not the latest attempt's: after a success and then
    // a failed refetch it hears true.
    if (FetchEnded())
        callback(HasInitialized(true));
    else
        State::Instance().onFetchComplete.Add(callback);
}

// Both converters run inside the try, so an exception from either ends in the default. After a
// successful fetch the cache is not consulted, not even when the service pointer is null. Until
// then each read logs the "not initialized" line through HasInitialized(true).
template <class T, class Read, class ReadCache>
T FirebaseRemoteConfigHelper::Lookup(const std::string& key, T defaultValue, Read read, ReadCache readCache) {
    try {
        if (HasInitialized(true)) {
            auto service = SdkServices::Instance().remoteConfig;
            if (service)
                return read(service->GetValue(key));
            return defaultValue;
        }
        FirebaseRemoteConfigHelper* helper = RuntimeInstance<FirebaseRemoteConfigHelper>::Get();
        if (helper != nullptr && helper->cacheConfig == CacheSetting::Yes)
            if (std::optional<CacheConfigValue> cached = CacheRemoteConfig::GetConfig(key))
                return readCache(*cached);
    } catch (const std::exception& error) {
        // A value of the wrong kind must not stop the game: the caller's default stands.
        engine::Log::Error("Cant Get Remote Config Value For Key: " + key + " Return Default Value (" + error.what() +
                           ")");
    }
    return defaultValue;
}

namespace {
// A remote number the caller's type cannot hold ("1e300" for a float, 2^40 for an int) would
// turn into infinity or a wrapped count; it is refused like a value of the wrong kind.
int NarrowToInt(int64_t value) {
    // The comparison is made in 64 bits, before the cast. 2147483648 is one above the largest
    // 32-bit int, so it throws, and Lookup returns the default.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw std::out_of_range("ConfigValue " + std::to_string(value) + " does not fit an int");
    return static_cast<int>(value);
}

float NarrowToFloat(double value) {
    // NaN needs the isfinite test, because its comparison with the maximum is false and would let
    // it through. Only the magnitude is checked: 0.1 is rounded to the nearest float and 1e-50
    // becomes 0.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        throw std::out_of_range("ConfigValue " + std::to_string(value) + " does not fit a float");
    return static_cast<float>(value);
}
} // namespace

int FirebaseRemoteConfigHelper::GetInt(const std::string& key, int defaultValue) {
    return Lookup<int>(
        key, defaultValue, [](const sdk::RemoteConfigValue& v) { return NarrowToInt(v.LongValue()); },
        [](const CacheConfigValue& v) { return NarrowToInt(v.LongValue()); });
}

float FirebaseRemoteConfigHelper::GetFloat(const std::string& key, float defaultValue) {
    return Lookup<float>(
        key, defaultValue, [](const sdk::RemoteConfigValue& v) { return NarrowToFloat(v.DoubleValue()); },
        [](const CacheConfigValue& v) { return NarrowToFloat(v.DoubleValue()); });
}

bool FirebaseRemoteConfigHelper::GetBool(const std::string& key, bool defaultValue) {
    return Lookup<bool>(
        key, defaultValue, [](const sdk::RemoteConfigValue& v) { return v.BooleanValue(); },
        [](const CacheConfigValue& v) { return v.BooleanValue(); });
}

std::string FirebaseRemoteConfigHelper::GetString(const std::string& key, const std::string& defaultValue) {
    return Lookup<std::string>(
        key, defaultValue, [](const sdk::RemoteConfigValue& v) { return v.StringValue(); },
        [](const CacheConfigValue& v) { return v.StringValue(); });
}

// SdkServices keeps the ownership; the raw pointer must not be deleted or kept beyond the
// service's life.
sdk::IRemoteConfigService* FirebaseRemoteConfigHelper::GetFirebaseInstance() {
    return SdkServices::Instance().remoteConfig.get();
}

std::string FirebaseRemoteConfigHelper::GetFirebaseInstallationId() const {
    // Called only for its log line. The token comes from a separate request, so it can be present
    // after a failed fetch or still empty after a successful one.
    HasInitialized(true);
    return State::Instance().firebaseInstanceId;
}

} // namespace game
