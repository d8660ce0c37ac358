// The whole game, headless, through the real boot, reaching the drawn characters and themes: a
// fresh save's level 1 in its meadow haze, the win screen filling in the next character's own
// picture, the home screen of level 2 with that character's badge on the stage map's boss node
// and the theme's icon, and a boss level with the theme's boss before its castle.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/ads/MediationSdk.h"
#include "game/ads/TarvikAdsManager.h"
#include "game/content/ThemeSetUpController.h"
#include "game/crowd/StickmanSkinController.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/PlayerDataAsset.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/screens/CharacterPictures.h"
#include "game/screens/HomeScreenProbe.h"
#include "game/screens/ProgressMapBar.h"
#include "game/screens/WinClassicSceneController.h"
#include "game/services/ServicesTestKit.h"
#include "sdk/mediation/StandInMediation.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class RosterArtScenario : public ::testing::Test {
protected:
    void Boot(const std::string& name) {
        dir = services_test::FreshFolder("roster_art_" + name);
        services_test::WriteFile(dir / "service_profile.json",
                                 R"({"profile":"normal","readiness_delay_seconds":0.1,"fetch_latency_seconds":0.1})");
        rt = std::make_unique<engine::Runtime>(game::GameRuntimeOptions());
        game::InstallGameSystems(*rt);
        game::GameBootOptions boot;
        boot.dataDir = dir.string();
        ASSERT_TRUE(game::RegisterGame(*rt, boot));
    }
    void TearDown() override {
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    template <class T>
    T* Find() {
        return rt->GetWorld().FindObjectOfType<T>();
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            rt->Frame(FRAME);
        return done();
    }
    /// The next gameplay scene, up with its home screen taking touches. `previous` is a handle
    /// taken while it lived: the next controller may be made at the address the last one left.
    game::PlaySceneController* HomeAfter(const engine::Ref<const game::PlaySceneController>& previous) {
        game::PlaySceneController* next = nullptr;
        const bool found = RunUntil([&] {
            next = game::PlaySceneController::Instance();
            return next != nullptr && next != previous.Get() && game::HomeScreenProbe::IsInteractive();
        });
        return found ? next : nullptr;
    }
    void Tap(const glm::vec2& where) {
        auto* touch = rt->GetSystem<engine::TouchInput>();
        touch->ScriptPointerDown(++_finger, where);
        rt->RunFrames(2, FRAME);
        touch->ScriptPointerUp(_finger);
        rt->RunFrames(2, FRAME);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Runtime> rt;
    int64_t _finger = 0;
};

TEST_F(RosterArtScenario, FreshSaveToWinScreenToLevelTwoShowsTheDrawnCharactersAndTheme) {
    Boot("fresh");
    engine::LogCapture log;
    game::PlaySceneController* session = HomeAfter(nullptr);
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->BuiltLevel(), 1);
    const engine::Ref<const game::PlaySceneController> levelOne(session);
    auto* theme = Find<game::ThemeSetUpController>();
    ASSERT_NE(theme, nullptr);
    ASSERT_NE(theme->GetCameraFogEffect(), nullptr) << "the meadow's haze over the first level";
    EXPECT_EQ(theme->GetCameraFogEffect()->color, engine::Color(1, 1, 1, game::ThemeSetUpController::FOG_OVERLAY_ALPHA));

    // Play and win level 1 (the stage's first): the win screen fills a third of the next character.
    Tap({270.0f, 400.0f});
    ASSERT_TRUE(session->IsLevelStarted());
    rt->RunSeconds(0.5, FRAME);
    game::RewardData& reward = session->GetRewardData();
    reward.IsWin = true;
    reward.BaseUnitCount = 20.0f;
    reward.StairMultiplier = 2.0f;
    session->WinLevel(reward);
    game::WinClassicSceneController* win = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        win = Find<game::WinClassicSceneController>();
        return win != nullptr && game::Manager::TopController() == win;
    }));
    // The win screen's interstitial (a test ad that closes itself) comes first; the loading
    // overlay and the ad take every tap until then, and the screen presents itself after it.
    auto* standIn = dynamic_cast<sdk::StandInMediation*>(game::MediationSdk::Service());
    ASSERT_NE(standIn, nullptr) << "the real mediation stand-in";
    ASSERT_TRUE(RunUntil([&] {
        game::TarvikAdsManager* ads = game::TarvikAdsManager::Instance();
        return ads != nullptr && !ads->IsLoadingOn() && standIn->Presenter().Current() == nullptr;
    })) << "the ad moment ends";
    rt->RunSeconds(2.2, FRAME);
    const auto& roster = game::PlayerDataAsset::Instance()->Data();
    const engine::ui::Sprite& next = win->_nextBoss->sprite;
    EXPECT_EQ(next.name, roster[1].normalSprite);
    EXPECT_FALSE(game::CharacterPictures::IsSilhouette(next)) << "the character's own picture";
    EXPECT_EQ(next.PixelWidth(), 300);
    EXPECT_NEAR(win->_nextBoss->fillAmount, 1.0f / 3.0f, 1e-4f);

    // Claim: level 2 loads behind "Loading" and its home screen shows the stage map.
    Tap(win->_nextLevelButton->Owner().GetComponent<engine::ui::RectTransform>()->ScreenCenter());
    game::PlaySceneController* second = HomeAfter(levelOne);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->BuiltLevel(), 2);
    rt->RunSeconds(0.5, FRAME);
    auto* map = Find<game::ProgressMapBar>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->Owner().ActiveInHierarchy()) << "the map is shown from level 2 on";
    engine::ui::Image* boss = map->_boss.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->sprite.name, roster[1].thumbnail) << "the boss node wears the next character's badge";
    EXPECT_FALSE(game::CharacterPictures::IsSilhouette(boss->sprite));
    EXPECT_EQ(boss->sprite.PixelWidth(), 128);
    engine::ui::Image* icon = map->_themeIcon.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->Owner().ActiveInHierarchy());
    EXPECT_EQ(icon->sprite.name, "ThemeIcons/Meadow");
    // The ads layer's consent check always logs its geography at error level; every other
    // error line is a fault (a missing picture among them).
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && !line.message.starts_with("Check User GDPR Area: "))
            ADD_FAILURE() << "every picture the run showed was there, yet: " << line.message;
}

TEST_F(RosterArtScenario, ABossLevelBootsWithTheThemesBossBeforeItsCastle) {
    // A player reaches the desert's first boss (level 9), leaves, and starts the game again.
    Boot("boss");
    ASSERT_NE(HomeAfter(nullptr), nullptr);
    game::SaveManager::PlayerProgressData().UnlockedLevel = 9;
    game::SaveManager::SavePlayerProgress();
    rt.reset();
    rt = std::make_unique<engine::Runtime>(game::GameRuntimeOptions());
    game::InstallGameSystems(*rt);
    game::GameBootOptions boot;
    boot.dataDir = dir.string();
    ASSERT_TRUE(game::RegisterGame(*rt, boot));
    game::PlaySceneController* session = HomeAfter(nullptr);
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->BuiltLevel(), 9);
    auto* theme = Find<game::ThemeSetUpController>();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->GetThemeIndex(), 1);
    ASSERT_NE(theme->GetBossDress(), nullptr);
    EXPECT_EQ("Bosses/" + theme->GetBossDress()->Name(), theme->GetThemeData()._firstBoss);
    ASSERT_NE(theme->GetCastle(), nullptr);
    auto* banner = theme->GetCastle()->GetComponentInChildren<game::StickmanSkinController>();
    ASSERT_NE(banner, nullptr);
    const auto& roster = game::PlayerDataAsset::Instance()->Data();
    EXPECT_EQ(banner->ShownPicture(), roster[3].normalSprite) << "level 9 is stage 2; the boss stands for stage 3";
    ASSERT_NE(banner->spriteRenderer->sprite, nullptr);
}

} // namespace
