// The test ads of the mediation stand-in drawn by the OpenGL renderer in a 540x960 window under
// Xvfb, over a real gameplay scene with the game's ads install: the banner over play, an
// interstitial with its close button (closed by a tap on it), a rewarded ad counting down and
// an app-open ad. Each shot is saved under build/artifacts/ and checked for its colours.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "GameWindowShots.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameAds.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/level/PlaySceneController.h"
#include "game/services/Ads.h"
#include "sdk/mediation/StandInMediation.h"

namespace {

using shots::FRAME;

double Share(const engine::Image& img, const engine::Color& colour, float tolerance = 0.08f) {
    return shots::Share(img, [&](const engine::Color& c) {
        return std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
               std::abs(c.b - colour.b) <= tolerance;
    });
}

/// Share of the bottom `rows` rows within tolerance of `colour`.
double BottomShare(const engine::Image& img, int rows, const engine::Color& colour) {
    long hits = 0;
    for (int y = img.Height() - rows; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            engine::Color c = img.GetPixel(x, y);
            hits += std::abs(c.r - colour.r) <= 0.08f && std::abs(c.g - colour.g) <= 0.08f &&
                    std::abs(c.b - colour.b) <= 0.08f;
        }
    return 100.0 * static_cast<double>(hits) / (static_cast<double>(img.Width()) * rows);
}

const engine::Color BANNER_ORANGE{0.98f, 0.55f, 0.12f, 1.0f};
const engine::Color BADGE_YELLOW{1.0f, 0.80f, 0.10f, 1.0f};

class AdsShots : public shots::GameWindowShots {
protected:
    void StartWithAds() {
        mediation = game::InstallGameAds(*rt, {});
        game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
        ASSERT_NE(ads, nullptr);
        ads->generalSetting.FirebaseTimeout = 0.1f; // no remote service in this window
        bool started = false;
        game::Ads::Initialize([&started](bool) { started = true; });
        for (int i = 0; i < 900 && !started; ++i)
            rt->Frame(FRAME);
        ASSERT_TRUE(started);
        game::SaveManager::PlayerProgressData().UnlockedLevel = 2;
        ASSERT_TRUE(game::Manager::Load(game::PlaySceneController::GAMEPLAY_SCENE));
        for (int i = 0; i < 120 && game::PlaySceneController::Instance() == nullptr; ++i)
            rt->Frame(FRAME);
        ASSERT_NE(game::PlaySceneController::Instance(), nullptr);
        rt->RunSeconds(2.5, FRAME); // the play scene asks for its banner after half a second
    }
    void Tap(glm::vec2 where) {
        auto* touch = rt->GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(++finger, where);
        rt->RunFrames(2, FRAME);
        touch->ScriptPointerUp(finger);
        rt->RunFrames(2, FRAME);
    }
    std::shared_ptr<sdk::StandInMediation> mediation;
    int64_t finger = 0;
};

} // namespace

TEST_F(AdsShots, TheBannerSitsOverPlayOnItsWhiteBackground) {
    StartWithAds();
    auto* touch = rt->GetSystem<engine::TouchInput>();
    touch->ScriptPointerDown(++finger, {270, 400}); // the crowd runs
    rt->RunSeconds(1.5, FRAME);
    engine::Image shot = SaveShot("ads_banner");
    touch->ScriptPointerUp(finger);
    ASSERT_TRUE(mediation->Presenter().BannerVisible());
    // 50 points at 1.5 px a point: a strip of 75 px at the bottom, over its 15 px white border.
    EXPECT_GT(BottomShare(shot, 70, BANNER_ORANGE), 60.0) << "the strip spans the bottom";
    long white = 0; // the background's band just above the strip
    for (int x = 0; x < shot.Width(); ++x) {
        engine::Color c = shot.GetPixel(x, shot.Height() - 80);
        white += c.r > 0.95f && c.g > 0.95f && c.b > 0.95f;
    }
    EXPECT_GT(white, shot.Width() * 9 / 10) << "its white background shows above it";
    EXPECT_LT(Share(shot, BANNER_ORANGE), 15.0) << "the banner covers only the bottom of play";
}

TEST_F(AdsShots, AnInterstitialShowsItsCloseButtonAndATapOnItClosesIt) {
    StartWithAds();
    bool answered = false;
    game::Ads::ShowInterstitial(game::Ads::INTER_DEFAULT, [&answered] { answered = true; });
    rt->RunSeconds(2.3, FRAME); // past the close button's countdown of 2 s
    engine::Image shot = SaveShot("ads_interstitial");
    EXPECT_TRUE(answered) << "the game hears back as the ad goes on screen";
    sdk::TestAdOverlay* card = mediation->Presenter().Current();
    ASSERT_NE(card, nullptr);
    EXPECT_GT(Share(shot, engine::Color{0.10f, 0.16f, 0.34f, 1.0f}), 30.0) << "the card covers the game";
    EXPECT_GT(Share(shot, BADGE_YELLOW), 0.5) << "the TEST AD badge";
    engine::ui::Button* close = card->closeButton.Get();
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->Owner().ActiveInHierarchy());
    Tap(close->Owner().GetComponent<engine::ui::RectTransform>()->ScreenCenter());
    EXPECT_EQ(mediation->Presenter().Current(), nullptr) << "the tap on X closed it";
    rt->RunSeconds(0.5, FRAME);
    SaveShot("ads_after_interstitial");
}

TEST_F(AdsShots, ARewardedAdCountsDownAndAnAppOpenAdWelcomesBack) {
    StartWithAds();
    std::optional<bool> earned;
    game::Ads::ShowRewarded(game::Ads::REWARDED_DEFAULT, [&earned](bool e) { earned = e; });
    rt->RunSeconds(2.0, FRAME);
    engine::Image rewarded = SaveShot("ads_rewarded");
    EXPECT_GT(Share(rewarded, engine::Color{0.18f, 0.10f, 0.32f, 1.0f}), 30.0);
    rt->RunSeconds(5.0, FRAME);
    EXPECT_EQ(earned, std::optional<bool>(true)) << "watched to its end";

    game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
    ads->ShowOpenAd(std::string("401"), nullptr);
    rt->RunSeconds(0.8, FRAME);
    engine::Image open = SaveShot("ads_app_open");
    EXPECT_GT(Share(open, engine::Color{0.06f, 0.26f, 0.22f, 1.0f}), 30.0);
}

TEST_F(AdsShots, TheConsentRegionAsksFirstAndTheAnswerStartsTheAds) {
    mediation = game::InstallGameAds(*rt, {"", "consent"});
    game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    ads->generalSetting.FirebaseTimeout = 0.1f;
    bool started = false;
    game::Ads::Initialize([&started](bool) { started = true; });
    rt->RunSeconds(1.0, FRAME);
    engine::Image shot = SaveShot("ads_consent");
    sdk::TestAdOverlay* prompt = mediation->Presenter().Current();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->kind, sdk::TestAdKind::ConsentPrompt);
    EXPECT_FALSE(started);
    EXPECT_GT(Share(shot, engine::Color{0.20f, 0.70f, 0.35f, 1.0f}), 1.0) << "the Agree button";
    Tap(prompt->closeButton->Owner().GetComponent<engine::ui::RectTransform>()->ScreenCenter());
    for (int i = 0; i < 600 && !started; ++i)
        rt->Frame(FRAME);
    EXPECT_TRUE(started) << "the answer lets the service start";
}
