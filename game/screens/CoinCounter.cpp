#include "game/screens/CoinCounter.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/CommonFunctions.h"
#include "game/screens/ResultCoins.h"

namespace game {

void CoinCounter::Bump() {
    engine::ui::RectTransform* target = icon.Get();
    if (target == nullptr)
        return;
    engine::Transform& t = target->GetTransform();
    // A new punch replaces one still running, so quick arrivals never leave the icon grown.
    engine::Tweens::Kill(&t, false);
    t.SetLocalScale(glm::vec3(1.0f));
    engine::Tweens::DOPunchScale(t, glm::vec3(0.25f), 0.2f, 6, 0.5f);
}

void CoinCounter::Update() {
    if (engine::ui::Text* label = text.Get())
        label->text = CommonFunctions::GetConvertedNumberToString(ResultCoins::Current());
}

} // namespace game
