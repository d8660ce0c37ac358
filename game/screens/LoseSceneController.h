#pragma once
// Controller of the lose screen "LoseScene", opened over the gameplay scene for a lost level:
// shows the consolation reward, if any, and replays the level on try again.

#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/RewardData.h"
#include "game/scenes/Controller.h"

namespace game {

/// Hooks: OnActive takes a copy of the level's reward data (a RewardData*) and picks the
/// variant: a boss level lost at the boss pays the consolation `_bossLoseReward` with a
/// failure vibration; any other loss pays nothing, with a light-impact vibration. The title,
/// the reward panel and the button panel then scale in. TryAgainButtonFunction pays the
/// reward once, saves it at once (an interstitial may come before the next level), and
/// reloads the gameplay scene, which replays the same level. The back key does nothing.
class LoseSceneController : public Controller {
public:
    static constexpr const char* LOSESCENE_SCENE_NAME = "LoseScene";
    static constexpr float SCALE_IN_SECONDS = 0.4f;

    // Parts of the scene, set by its builder.
    engine::Ref<engine::GameObject> _title;
    engine::Ref<engine::GameObject> _rewardUI;
    engine::Ref<engine::GameObject> _buttonUI;
    engine::Ref<engine::GameObject> _normalLoseTitle;
    engine::Ref<engine::GameObject> _bossLoseTitle;
    /// Shown with the boss variant only: what the consolation is for.
    engine::Ref<engine::GameObject> _bossLoseReward;
    engine::Ref<engine::ui::Text> _rewardText;
    engine::Ref<engine::ui::Button> _tryAgainButton;

    std::string SceneName() const override { return LOSESCENE_SCENE_NAME; }
    void OnActive(const std::any& data) override;
    void OnKeyBack() override {}

    void TryAgainButtonFunction();

    float FinalReward() const { return _finalReward; }
    bool IsSceneEnded() const { return _sceneEnded; }
    /// Whether the boss variant (consolation reward) is shown.
    bool IsBossVariant() const { return _bossVariant; }

private:
    RewardData _rewardData;
    float _finalReward = 0.0f;
    bool _sceneEnded = false;
    bool _bossVariant = false;
};

} // namespace game
