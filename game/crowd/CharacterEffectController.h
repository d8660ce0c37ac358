#pragma once
// The crowd's colour and effects: every body wears the colour picked on the colour wheel, the
// crowd flashes white on a unit upgrade, and a burst with a floating "+N" marks every growth.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/crowd/StickmanColorBlock.h"

namespace engine {
class GameObject;
class Material;
} // namespace engine

namespace game {

class CharacterController;
class PlayerData;
class SingleStickmanController;

/// On the crowd root next to CharacterController, which sets it up when the crowd first becomes
/// active. Holds one colour set (StickmanColorBlock) that bodies take when they join the crowd;
/// a colour change or an upgrade flash re-applies it to every body under the crowd root.
class CharacterEffectController : public engine::Component {
public:
    // --- Template values ----------------------------------------------------------------
    /// Pool template of the growth and colour-change burst.
    std::string _addStickmanEffect;
    /// Pool template of the floating "+N" text (a WorldText on it or a child).
    std::string _numberTextEffect;
    /// Pool templates of the crowd's death and blood effects, tinted on a colour change.
    std::string _unitDeathEffect;
    std::string _bloodPoolEffect;

    /// Seconds of one half of the flash (colour to white, or back).
    static constexpr float FLASH_HALF_SECONDS = 0.17f;
    /// Halves of the flash: colour, white, colour, white, colour.
    static constexpr int FLASH_HALVES = 4;
    /// Seconds the floating number stays before it goes back to the pool.
    static constexpr float NUMBER_TEXT_SECONDS = 3.0f;
    /// Seconds a burst stays out before it goes back to the pool (its particles are gone by then).
    static constexpr float BURST_SECONDS = 1.5f;
    /// Offsets from the growth position: the burst among the bodies, and the number just over
    /// the crowd's count label (2.2 up), so it reads with the count and stays below the menu
    /// camera's eye height (5 up) instead of filling the top of the screen.
    static constexpr glm::vec3 BURST_OFFSET{0.0f, 1.0f, 0.0f};
    static constexpr glm::vec3 NUMBER_TEXT_OFFSET{0.0f, 3.2f, 0.0f};
    /// The colour-change burst rises this far above the crowd root.
    static constexpr glm::vec3 COLOR_BURST_OFFSET{0.0f, 0.5f, 0.0f};
    /// World units the number rises over its life.
    static constexpr float NUMBER_TEXT_RISE = 0.8f;
    /// World units per em of the number, a little under the count label's 0.9.
    static constexpr float NUMBER_TEXT_SIZE = 0.8f;

    void OnDestroy() override;

    /// Builds the colour set from the player's colour and listens for colour changes and unit
    /// upgrades (when the session has player data), then listens for the crowd's growth. Runs
    /// once; later calls do nothing.
    void SetUp();
    /// The same with the player data given (null: no colour listening).
    void SetUp(PlayerData* playerData);

    /// A new set from `material`'s three colours. Bodies joining from now on take it; bodies on
    /// screen keep theirs until the next flash.
    void SetMaterialPropertyBlock(const engine::Material& material);
    /// The player picked another colour: new set, flash, one burst at the crowd, and the
    /// crowd's death and blood effects re-tinted.
    void ChangeStickmanColor(std::shared_ptr<engine::Material> material);
    /// Flashes every body under the crowd root white twice, ending on the crowd's colour. The
    /// argument is not read (it is the upgrade callback's).
    void DoFlashingEffect(int number);
    /// Gives the current set to every body found by the last flash.
    void ApplyColorToStickman();
    /// The crowd grew by `addingNumber` around `position` (the group visual's): a burst sized
    /// by the crowd's collider, and "+N" floating above and ahead for 3 s.
    void PlayAddStickmanEffect(int addingNumber, glm::vec3 position);

    /// The set bodies take when they join the crowd.
    const StickmanColorBlock& GetCurrentPropertyBlock() const { return _stickmanMaterialPropertyBlock; }
    engine::Color GetCurrentColor() const { return _currentColor; }
    bool IsFlashing() const { return _flashTween.IsActive(); }
    bool IsSetUp() const { return _isSetUp; }
    /// Bodies found by the last flash (some may have died since).
    size_t FlashedStickmanCount() const { return _stickmans.size(); }

    /// The text the floating number shows for `addingNumber` ("+25").
    static std::string NumberText(int addingNumber);

private:
    void CollectStickmans();
    engine::GameObject* SpawnBurst(const glm::vec3& position, float scale);
    void TintEffect(const std::string& templatePath, const engine::Color& color);

    engine::Ref<CharacterController> characterController;
    engine::Ref<PlayerData> _playerData;
    std::vector<engine::Ref<SingleStickmanController>> _stickmans;
    StickmanColorBlock _stickmanMaterialPropertyBlock;
    engine::TweenHandle _flashTween;
    engine::Color _currentColor = engine::Color::White();
    engine::Color _flashColor = engine::Color::White();
    bool _isSetUp = false;
};

} // namespace game
