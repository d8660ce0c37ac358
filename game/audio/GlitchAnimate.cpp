/*
 * Starts the flash and glitch tweens side by side and returns at once; either image may be null
 * and is then skipped.
 */
#include "game/audio/GlitchAnimate.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
constexpr float FADE_SECONDS = 2.0f;
constexpr float PUNCH_SECONDS = 0.2f;
constexpr int PUNCH_VIBRATO = 10;
} // namespace

void GlitchAnimate::Play() {
    if (image != nullptr) {
        image->Owner().SetActive(true);
        // The tween's callbacks capture this local pointer rather than the component, so
        // reassigning `image` does not redirect a running fade.
        engine::ui::Image* flash = image;
        engine::Tweens::DOFade(
            flash, [flash] { return flash->GetColor(); }, [flash](const engine::Color& c) { flash->SetColor(c); },
            0.0f, FADE_SECONDS)
            .OnComplete([flash] { flash->Owner().SetActive(false); });
    }
    if (image1 != nullptr) {
        engine::ui::Image* glitch = image1;
        // The punch is over after 0.2 s, a tenth of the way into the 2 s fade.
        engine::Tweens::DOPunchScale(glitch->GetTransform(), glm::vec3(1.2f), PUNCH_SECONDS, PUNCH_VIBRATO, 1.0f);
        engine::Tweens::DOFade(
            glitch, [glitch] { return glitch->GetColor(); },
            [glitch](const engine::Color& c) { glitch->SetColor(c); }, 0.0f, FADE_SECONDS);
    }
}

} // namespace game
