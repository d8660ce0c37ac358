#pragma once
// Controller of the classic win screen "WinClassicScene", opened over the gameplay scene for
// a won level: counts the reward up, shows how far the next character is unlocked, and pays
// the reward in flying coins when the player taps next.

#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Coroutine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/UiParticleEffect.h"
#include "game/screens/WinScreenController.h"

namespace game {

/// Hooks: OnActive (the first call only) sets the screen up: after an interstitial when the
/// interstitial rule allows one, it shows the reward and the next character's unlock, then
/// scales the title, the reward panel and the buttons in, one after the other. NextLevel (the
/// next-level button) pays once. The back key does nothing.
///
/// Unlock state, from the saved UnlockedLevel U, which already holds the next level: the
/// next character (roster entry (U - 1) / 3 + 1) fills to 2/3 with "66%" when U mod 3 is 0
/// and to 1/3 with "33%" when it is 2; when it is 1 a stage was just finished, so the entry
/// (U - 1) / 3 is shown full with the glow and "已解锁新角色!".
class WinClassicSceneController : public WinScreenController {
public:
    static constexpr const char* WINCLASSICSCENE_SCENE_NAME = "WinClassicScene";
    static constexpr const char* UNLOCKED_TEXT = "已解锁新角色!";
    static constexpr float FILL_SECONDS = 2.0f;

    /// The next character's picture, filled from the bottom as it gets unlocked.
    engine::Ref<engine::ui::Image> _nextBoss;
    /// The same picture, dark, behind it.
    engine::Ref<engine::ui::Image> _backgroundNextBoss;
    /// The unlock percentage.
    engine::Ref<engine::ui::Text> _textUnlock;
    /// The unlocked message.
    engine::Ref<engine::ui::Text> _textUnlock2;
    engine::Ref<UiParticleEffect> _confetiEffect;
    /// The glow behind an unlocked character.
    engine::Ref<engine::GameObject> _holo;
    engine::Ref<engine::ui::Button> _nextLevelButton;
    /// What the unlock animation moves: the next character's group.
    engine::Ref<engine::GameObject> _animation;

    std::string SceneName() const override { return WINCLASSICSCENE_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override {}

    /// The next-level button: pays the reward once and goes on to the next level.
    void NextLevel();

    /// The fill the next character's picture is heading for (1/3, 2/3 or 1).
    float UnlockFillTarget() const { return _unlockFill; }
    /// The roster entry the pictures show.
    int ShownRosterEntry() const { return _shownEntry; }
    bool IsUnlockShown() const { return _unlockShown; }

private:
    void Present();
    void ShowUnlockProgress();
    void PlayUnlockAnimation();
    engine::Coroutine PresentationSequence();

    float _unlockFill = 0.0f;
    int _shownEntry = 0;
    bool _unlockShown = false;
};

} // namespace game
