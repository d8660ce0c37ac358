/*
 * Supplies the builders from which the ads layer's objects are made by template name. Register
 * hands the four functions to the runtime's resources, and each one creates its object in that
 * runtime's world and returns the root. Two of them assemble managers out of components, the other
 * two build canvases. The main manager refers to the loading overlay by its template name only, so
 * that name and the registered one must stay the same.
 */
#include "game/ads/AdsTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/MaxAdsManager.h"
#include "game/ads/MaxBanner.h"
#include "game/ads/MaxInterstitial.h"
#include "game/ads/MaxOpenAd.h"
#include "game/ads/MaxPolicyFlow.h"
#include "game/ads/MaxRewarded.h"
#include "game/ads/MaxRewardedInterstitial.h"
#include "game/ads/PlacementIDs.h"
#include "game/ads/TarvikAdsManager.h"

namespace game {

namespace {

engine::GameObject* BuildManager(engine::Runtime& runtime) {
    engine::GameObject* root = runtime.GetWorld().CreateGameObject("TarvikAdsManager");
    auto* manager = root->AddComponent<TarvikAdsManager>();
    // The same constant is the key in Register; a different text here would name a template that
    // is not registered there.
    manager->generalSetting.LoadingUIPrefab = AdsTemplates::LOADING_OVERLAY;
    // The splash is an app-open ad (a splash interstitial would need its id set here and an
    // entry in the remote placement table).
    manager->splashOpenSetting.AppOpenAdPlacementID = PlacementIDs::App_Open;
    manager->bannerSetting.BackGroundColor = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    return root;
}

engine::GameObject* BuildNetworkManager(engine::Runtime& runtime) {
    // The manager and its format components sit on one object, and the manager reaches each of
    // them through its adComponents pointers. A format added later needs both the component and
    // its pointer set here.
    engine::GameObject* root = runtime.GetWorld().CreateGameObject("MAX_AdsManager");
    auto* manager = root->AddComponent<MaxAdsManager>();
    manager->adComponents.privacyFlow = root->AddComponent<MaxPolicyFlow>();
    manager->adComponents.bannerAd = root->AddComponent<MaxBanner>();
    manager->adComponents.openAd = root->AddComponent<MaxOpenAd>();
    manager->adComponents.interstitialAd = root->AddComponent<MaxInterstitial>();
    manager->adComponents.rewardedAd = root->AddComponent<MaxRewarded>();
    manager->adComponents.rewardedInterstitialAd = root->AddComponent<MaxRewardedInterstitial>();
    return root;
}

// Its sorting order, 30990, is higher than the overlay's 30900, which puts the background in front
// of the loading overlay when both are up.
engine::GameObject* BuildBannerBackground(engine::Runtime& runtime) {
    engine::GameObject* canvas = engine::ui::CreateCanvas(runtime.GetWorld(), "BannerBackGroundCanvas",
                                                          AdsTemplates::BANNER_BACKGROUND_SORTING_ORDER);
    // Screen pixels, origin bottom-left, as the background's placement rule is written.
    auto* c = canvas->GetComponent<engine::ui::Canvas>();
    c->scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
    // A factor of 1 keeps one canvas unit equal to one screen pixel.
    c->scaleFactor = 1.0f;
    engine::ui::Image* image = engine::ui::CreateImage(*canvas, "BannerBackGround", {0, 0});
    // The image is decoration, so it is kept out of hit testing and does not take touches meant
    // for what lies behind it.
    image->raycastTarget = false;
    return canvas;
}

engine::GameObject* BuildLoadingOverlay(engine::Runtime& runtime) {
    engine::GameObject* canvas =
        engine::ui::CreateCanvas(runtime.GetWorld(), "AdsLoadingOverlay", AdsTemplates::LOADING_SORTING_ORDER);
    // Black at 60% opacity: it dims the screen and holds back input while the overlay is up.
    engine::ui::CreateInputBlocker(*canvas, "AdsLoading Shield", engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
    engine::ui::CreateText(*canvas, "AdsLoading Label", "Loading ad...", 72, {900, 140}, {0, 0},
                           engine::Color::White());
    return canvas;
}

} // namespace

// Passes the builders without calling them, so no object exists yet. It has to run before anything
// asks the resources for one of these names.
void AdsTemplates::Register(engine::Runtime& runtime) {
    auto& resources = runtime.GetResources();
    resources.RegisterTemplate(TarvikAdsManager::TEMPLATE_PATH, BuildManager);
    resources.RegisterTemplate(MaxAdsManager::TEMPLATE_PATH, BuildNetworkManager);
    resources.RegisterTemplate(TarvikAdsManager::BANNER_BACKGROUND_TEMPLATE, BuildBannerBackground);
    resources.RegisterTemplate(LOADING_OVERLAY, BuildLoadingOverlay);
}

} // namespace game
