#pragma once
// One upgrade button of the home screen: its level, its price, and whether the player can pay.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// SetUpButton picks the face: the price when the coins cover it (the arrow above jumps), the
/// rewarded-ad face when they do not and ads may pay, else the price greyed with the
/// `notEnough` marker. Update counts idle time and, past _maxIdleTime, nudges a buyable button.
class UpgradeButtonUIController : public engine::Component {
public:
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::GameObject> _watchAd;
    engine::Ref<engine::GameObject> _price;
    engine::Ref<engine::GameObject> notEnough;
    engine::Ref<engine::ui::Text> _levelText;
    engine::Ref<engine::ui::Text> _priceText;
    engine::Ref<engine::ui::Image> _background;
    engine::Ref<engine::GameObject> _arrow;
    float _maxIdleTime = 10.0f;

    void SetUpButton(int level, float price, bool isEnough, bool isShowingAd);
    void PlayAskForUpgrade();
    void PlayUpgradeEffect();
    void Update() override;

    bool CanBuy() const { return _canBuy; }
    bool IsArrowJumping() const { return _isJumping; }

private:
    void SetJumping(bool jumping);

    float _idleTime = 0.0f;
    bool _canBuy = false;
    bool _isJumping = false;
    engine::Color _readyColor = engine::Color::White();
    bool _colorKept = false;
    glm::vec3 _arrowRest{0.0f};
    bool _arrowRestKept = false;
};

} // namespace game
