/*
 * Shows an upgrade button's state and draws attention to it. SetUpButton fills in the texts, picks
 * one of three faces and records whether the button can be used; that flag sets the background
 * colour and later decides whether Update may nudge the button. SetJumping runs the arrow's
 * endless hop, while the two punch effects scale the whole button.
 */
#include "game/screens/UpgradeButtonUIController.h"

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/core/CommonFunctions.h"
#include "game/screens/HomeScreenArt.h"

namespace game {

void UpgradeButtonUIController::SetUpButton(int level, float price, bool isEnough, bool isShowingAd) {
    // Levels count from zero, so level 0 reads "LV 1".
    if (engine::ui::Text* text = _levelText.Get())
        text->SetText("LV " + std::to_string(level + 1));
    if (engine::ui::Text* text = _priceText.Get()) {
        text->SetText(CommonFunctions::GetConvertedNumberToString(price));
        text->SetColor(isEnough || isShowingAd ? HomeScreenArt::HINT : HomeScreenArt::PRICE_SHORT);
    }
    engine::ui::Image* background = _background.Get();
    // The colour is taken once, before the first SetColor below. Reading it on a later call could
    // pick up the disabled colour as the ready one.
    if (background != nullptr && !_colorKept) {
        _readyColor = background->color;
        _colorKept = true;
    }
    const auto show = [](engine::Ref<engine::GameObject>& o, bool on) {
        if (engine::GameObject* go = o.Get())
            go->SetActive(on);
    };
    // Enough coins win over the ad: when both flags are true the price face shows.
    if (isEnough) {
        show(_price, true);
        show(_watchAd, false);
        show(notEnough, false);
        _canBuy = true;
        SetJumping(true);
    } else if (isShowingAd) {
        show(_watchAd, true);
        show(_price, false);
        show(notEnough, false);
        _canBuy = true;
        SetJumping(false);
    } else {
        show(_price, true);
        show(_watchAd, false);
        show(notEnough, true);
        _canBuy = false;
        SetJumping(false);
    }
    if (background != nullptr)
        background->SetColor(_canBuy ? _readyColor : HomeScreenArt::BUTTON_DISABLED);
}

void UpgradeButtonUIController::SetJumping(bool jumping) {
    engine::GameObject* arrow = _arrow.Get();
    // A repeated request changes nothing, so refreshing the button does not restart the hop.
    if (arrow == nullptr || jumping == _isJumping)
        return;
    _isJumping = jumping;
    arrow->SetActive(jumping);
    engine::Transform& t = arrow->GetTransform();
    if (!_arrowRestKept) {
        _arrowRest = t.LocalPosition();
        _arrowRestKept = true;
    }
    // The old hop may have left the arrow in mid-air, so it is killed before the rest position is
    // restored; the new hop then starts from the same height and does not drift upwards.
    engine::Tweens::Kill(static_cast<const void*>(&t));
    t.SetLocalPosition(_arrowRest);
    if (jumping) {
        engine::Tweens::DOLocalMove(t, _arrowRest + glm::vec3(0, 24, 0), 0.4f)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void UpgradeButtonUIController::PlayAskForUpgrade() {
    engine::Transform& t = Owner().GetTransform();
    engine::Tweens::Kill(static_cast<const void*>(&t), true);
    engine::Tweens::DOPunchScale(t, glm::vec3(0.12f), 0.4f, 6);
}

void UpgradeButtonUIController::PlayUpgradeEffect() {
    _idleTime = 0.0f;
    engine::Transform& t = Owner().GetTransform();
    engine::Tweens::Kill(static_cast<const void*>(&t), true);
    engine::Tweens::DOPunchScale(t, glm::vec3(0.2f), 0.3f, 8);
}

void UpgradeButtonUIController::Update() {
    _idleTime += GetRuntime().GetTime().DeltaTime();
    if (_idleTime > _maxIdleTime) {
        if (_canBuy)
            PlayAskForUpgrade();
        // The count restarts even when the button cannot be bought, so a button that becomes
        // affordable is not nudged on the strength of an earlier wait.
        _idleTime = 0.0f;
    }
}

} // namespace game
