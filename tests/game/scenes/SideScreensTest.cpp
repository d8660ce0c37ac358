// The side screens over a real gameplay scene: each settings switch flips, saves at once and
// reaches the real sound manager; the consent button follows the ads layer's region; the
// policy holds the game until accepted; the notice closes on OK.
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "game/audio/SoundVibrationManager.h"
#include "game/content/AudioTemplates.h"
#include "game/core/GameConstants.h"
#include "game/scenes/NoticeController.h"
#include "game/scenes/PolicyController.h"
#include "game/scenes/SettingController.h"
#include "game/screens/ResultScreenTestKit.h"

namespace {

using game::SettingController;

// Exercises the settings, policy and notice popups over a started gameplay scene, with a scripted
// ads service in place of a real one. Popup adds a screen and waits until it is on top; the tests
// then tap or press the back key and read the effect from the store, the sound manager, the
// analytics counts and the time scale. ConsentAds answers the region question from a flag and
// counts the forms asked for, so a test can change the region between two openings of the panel.
class ConsentAds : public resulttest::ScriptedAds {
public:
    bool gdpr = false;
    int consentForms = 0;
    bool IsUserInGDPRGeography() override { return gdpr; }
    // Answers at once with true, inside the call, so the count can be checked right after the tap.
    // The callback must not be empty, as calling an empty std::function throws.
    void ShowConsentForm(std::function<void(bool)> onShown) override {
        ++consentForms;
        onShown(true);
    }
};

class SideScreens : public resulttest::ResultScreens {
protected:
    // The ads service and the sound manager are in place before gameplay starts, so the scene
    // never runs without them. The switch tests need the manager to exist when they ask for
    // Current().
    void SetUp() override {
        ResultScreens::SetUp();
        game::Ads::SetService(&ads);
        rt.GetResources().Instantiate(game::SOUND_VIBRATION_MANAGER_TEMPLATE);
        StartGameplay();
    }
    // The object found in the world must also be the top controller, which rules out one that is
    // still loading or is being closed. Null if no such screen appeared in time.
    template <class T>
    T* Popup(const char* scene) {
        EXPECT_TRUE(game::Manager::Add(scene));
        T* screen = nullptr;
        RunUntil([&] {
            screen = Find<T>();
            return screen != nullptr && game::Manager::TopController() == screen && !rt.Scenes().Busy();
        });
        rt.RunFrames(2, FRAME);
        return screen;
    }
    // Nothing saved gives an empty object, so value() returns the caller's fallback. The tests
    // pass the opposite of what they expect, and a missing save therefore fails.
    nlohmann::json SavedSetting() const {
        const std::string text = store.GetString("PlayerSetting");
        return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    }
    // Compares the address only and never reads through it, so the screen may already be
    // destroyed.
    bool Closed(const game::Controller* screen) {
        return RunUntil([&] { return game::Manager::TopController() != screen && !rt.Scenes().Busy(); });
    }
    ConsentAds ads;
};

// One row per switch. The member pointers name the button to tap and the question to ask the
// manager, so a single test body serves all rows.
struct SwitchCase {
    const char* name;
    engine::Ref<engine::ui::Button> SettingController::*button;
    const char* savedMember;
    bool (game::SoundVibrationManager::*managerSees)() const;
    const char* offEvent; ///< logged when switched off (empty: none)
    const char* onEvent;
};

// The base is already a fixture, so the parameter comes in through WithParamInterface and not
// through TestWithParam.
class SettingSwitches : public SideScreens, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingSwitches, EachSwitchFlipsSavesAtOnceAndReachesTheSoundManager) {
    const SwitchCase& c = GetParam();
    auto* setting = Popup<SettingController>(SettingController::SETTING_SCENE_NAME);
    ASSERT_NE(setting, nullptr);
    game::SoundVibrationManager* manager = game::SoundVibrationManager::Current();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(analytics.Count("Home_Setting_Tap"), 1);
    // The two taps below are off, then on; that order only holds if the switch starts on.
    ASSERT_TRUE((manager->*c.managerSees)());

    Tap((setting->*c.button).Get());
    EXPECT_FALSE((manager->*c.managerSees)()) << c.name << ": the manager applies it at once";
    EXPECT_EQ(SavedSetting().value(c.savedMember, true), false) << c.name << ": saved before the panel closes";
    // The sound row has an empty name here, as no event is expected for switching sound off.
    if (*c.offEvent != '\0') {
        EXPECT_EQ(analytics.Count(c.offEvent), 1) << c.name;
    }

    Tap((setting->*c.button).Get());
    EXPECT_TRUE((manager->*c.managerSees)());
    EXPECT_EQ(SavedSetting().value(c.savedMember, false), true);
    // Exactly one after both taps, so the switch-off must not have logged this event too.
    EXPECT_EQ(analytics.Count(c.onEvent), 1) << c.name << ": one event for one switch-on";

    // The back key closes the panel; what it saved stays.
    rt.GetSystem<engine::TouchInput>()->ScriptKeyDown(engine::InputKey::Back);
    rt.Frame(FRAME);
    rt.GetSystem<engine::TouchInput>()->ScriptKeyUp(engine::InputKey::Back);
    EXPECT_TRUE(Closed(setting));
    EXPECT_EQ(SavedSetting().value(c.savedMember, false), true);
}

// The name field becomes part of the test name, so it must be unique and use only letters, digits
// or underscores. Note that the Setting_Sound events belong to the music row, and
// GameSetting_Sound_On to the sound row.
INSTANTIATE_TEST_SUITE_P(
    Switches, SettingSwitches,
    ::testing::Values(
        SwitchCase{"sound", &SettingController::_changeSoundButton, "IsSoundOn", &game::SoundVibrationManager::IsSoundOn,
                   "", "GameSetting_Sound_On"},
        SwitchCase{"music", &SettingController::_changeMusicButton, "IsMusicOn", &game::SoundVibrationManager::IsMusicOn,
                   "Setting_Sound_Off", "Setting_Sound_On"},
        SwitchCase{"vibration", &SettingController::_changeVibrationButton, "IsVibrationOn",
                   &game::SoundVibrationManager::IsVibrationOn, "GameSetting_Vibe_Off", "GameSetting_Vibe_On"}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(SideScreens, TheConsentButtonShowsOnlyWhereConsentIsRequiredAndReopensTheForm) {
    for (bool gdpr : {false, true}) {
        // Set before the panel opens, because each pass opens it anew and checks what it shows
        // then.
        ads.gdpr = gdpr;
        auto* setting = Popup<SettingController>(SettingController::SETTING_SCENE_NAME);
        ASSERT_NE(setting, nullptr);
        engine::ui::Button* consent = setting->Consent.Get();
        ASSERT_NE(consent, nullptr);
        EXPECT_EQ(consent->Owner().ActiveSelf(), gdpr);
        if (gdpr) {
            Tap(consent);
            // Still 1 in total, since the pass without the requirement never taps.
            EXPECT_EQ(ads.consentForms, 1);
        }
        Tap(setting->_closeButton.Get());
        EXPECT_TRUE(Closed(setting));
    }
}

TEST_F(SideScreens, ThePolicyHoldsTheGameUntilAcceptedAndTheAcceptanceIsStoredAtOnce) {
    auto* setting = Popup<SettingController>(SettingController::SETTING_SCENE_NAME);
    ASSERT_NE(setting, nullptr);
    Tap(setting->_policyButton.Get());
    game::PolicyController* policy = nullptr;
    // The settings button opens this screen, so Popup, which would add a second one, cannot be
    // used for the wait.
    RunUntil([&] {
        policy = Find<game::PolicyController>();
        return policy != nullptr && game::Manager::TopController() == policy && !rt.Scenes().Busy();
    });
    ASSERT_NE(policy, nullptr);
    EXPECT_EQ(rt.GetTime().TimeScale(), 0.0f);
    Tap(policy->_acceptButton.Get());
    // Checked before waiting for the close: accepting must release time and store the answer in
    // the tap itself.
    EXPECT_EQ(rt.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(store.GetInt(game::GameConstants::PREF_ACCEPT_POLICY, 0), 1);
    EXPECT_TRUE(Closed(policy));
    // Only the policy goes; the settings panel it was opened from is on top again.
    EXPECT_EQ(game::Manager::TopController(), setting);
}

TEST_F(SideScreens, ThePolicyClosedWithTheBackKeyLeavesTheGameRunningAndUnaccepted) {
    auto* policy = Popup<game::PolicyController>(game::PolicyController::POLICY_SCENE_NAME);
    ASSERT_NE(policy, nullptr);
    EXPECT_EQ(rt.GetTime().TimeScale(), 0.0f);
    auto* touch = rt.GetSystem<engine::TouchInput>();
    touch->ScriptKeyDown(engine::InputKey::Back);
    rt.Frame(FRAME);
    touch->ScriptKeyUp(engine::InputKey::Back);
    EXPECT_TRUE(Closed(policy));
    EXPECT_EQ(rt.GetTime().TimeScale(), 1.0f);
    // Leaving with the back key gives time back but must not count as acceptance, so the stored
    // value is still the fallback 0.
    EXPECT_EQ(store.GetInt(game::GameConstants::PREF_ACCEPT_POLICY, 0), 0);
}

TEST_F(SideScreens, TheNoticeClosesOnOk) {
    auto* notice = Popup<game::NoticeController>(game::NoticeController::NOTICE_SCENE_NAME);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->_noticeText.Get(), nullptr);
    EXPECT_FALSE(notice->_noticeText->text.empty());
    Tap(notice->_acceptButton.Get());
    EXPECT_TRUE(Closed(notice));
}

} // namespace
