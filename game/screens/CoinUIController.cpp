/*
 * Keeps a coin label in step with the player's coins: it prints the held amount once at start,
 * then reprints it from a callback registered on the player data. Each change also punches the
 * label's parent object. Without player data the label is left as it was and nothing is
 * registered.
 */
#include "game/screens/CoinUIController.h"

#include "engine/tween/Tweens.h"
#include "game/core/CommonFunctions.h"
#include "game/level/PlaySceneController.h"

namespace game {

void CoinUIController::Start() {
    if (!_playerData)
        if (PlaySceneController* session = PlaySceneController::Instance())
            _playerData = session->GetPlayerData();
    PlayerData* data = _playerData.Get();
    if (data == nullptr)
        return;
    if (engine::ui::Text* text = _coinText.Get())
        text->SetText(CommonFunctions::GetConvertedNumberToString(data->GetCoin()));
    data->OnCoinChanged.Add(Callback<float>(this, &CoinUIController::CoinChangeValue));
    // Set only once the callback is registered, so OnDestroy does not try to remove one that an
    // early return never added.
    _listening = true;
}

void CoinUIController::OnDestroy() {
    if (PlayerData* data = _playerData.Get(); data != nullptr && _listening)
        data->OnCoinChanged.RemoveLast(Callback<float>(this, &CoinUIController::CoinChangeValue));
    _listening = false;
}

void CoinUIController::CoinChangeValue(float value) {
    if (engine::ui::Text* text = _coinText.Get())
        text->SetText(CommonFunctions::GetConvertedNumberToString(value));
    if (engine::GameObject* parent = _coinParent.Get()) {
        engine::Transform& t = parent->GetTransform();
        // Changes can come closer together than the 0.15 s punch, so the running tween is dropped
        // and the scale put back to 1; otherwise a new punch would start from a half-punched size.
        engine::Tweens::Kill(static_cast<const void*>(&t));
        t.SetLocalScale(glm::vec3(1.0f));
        engine::Tweens::DOPunchScale(t, glm::vec3(0.1f), 0.15f);
    }
}

} // namespace game
