/*
 * Runs the classic win screen: an interstitial first when one can be shown, then the reward and
 * the progress towards the next character. Present is the meeting point of both routes; it wires
 * the button, starts the reward counter, fills the character picture and launches the timed
 * presentation. NextLevel then pays out once. The unlock state is derived from the saved level on
 * each showing and kept in _shownEntry, _unlockFill and _unlockShown.
 */
#include "game/screens/WinClassicSceneController.h"

#include "engine/haptics/HapticPreset.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/progression/SaveManager.h"
#include "game/screens/CharacterPictures.h"
#include "game/screens/ResultScreenArt.h"
#include "game/services/Ads.h"
#include "game/services/SoundVibration.h"

namespace game {

void WinClassicSceneController::OnActive(const std::any& data) {
    if (_isSceneSetUped)
        return;
    _isSceneSetUped = true;
    TakeRewardData(data);
    HideParts();
    if (Ads::CanShowInterstial()) {
        engine::Ref<WinClassicSceneController> self(this);
        // Presenting waits for the ad's callback, so the counter and animations do not play out
        // behind the ad.
        Ads::ShowInterstitial(Ads::INTER_DEFAULT, [self] {
            if (WinClassicSceneController* me = self.Get())
                me->Present();
        });
    } else {
        Present();
    }
}

void WinClassicSceneController::Present() {
    if (engine::ui::Button* button = _nextLevelButton.Get()) {
        button->onClick.RemoveAllListeners();
        engine::Ref<WinClassicSceneController> self(this);
        button->onClick.AddListener([self] {
            if (WinClassicSceneController* me = self.Get())
                me->NextLevel();
        });
    }
    _finalReward = _rewardData.GetStairRewardValue();
    StartRewardCounter();
    ShowUnlockProgress();
    _presentation = StartCoroutine(PresentationSequence());
}

void WinClassicSceneController::ShowUnlockProgress() {
    const int level = SaveManager::PlayerProgressData().UnlockedLevel;
    // Three levels fill one picture. Level 5 gives stage 1 and step 2: entry 2 at one third. Level
    // 6 gives step 0: entry 2 at two thirds. Level 7 gives stage 2 and step 1: full, so the entry
    // is unlocked.
    const int stage = (level - 1) / 3;
    // The double remainder keeps the step within 0 to 2 even for a negative level, where % alone
    // gives a negative result.
    const int step = ((level % 3) + 3) % 3;
    _shownEntry = stage + 1;
    _unlockFill = step == 0 ? 2.0f / 3.0f : step == 2 ? 1.0f / 3.0f : 1.0f;
    // At the unlocking level the stage has already moved on by one, so the entry steps back to the
    // picture just completed; level 7 shows entry 2 and not 3.
    _unlockShown = step == 1;
    if (_unlockShown)
        _shownEntry = stage;

    const engine::ui::Sprite picture = CharacterPictures::NormalSpriteOfStage(_shownEntry);
    engine::ui::Image* front = _nextBoss.Get();
    engine::ui::Image* back = _backgroundNextBoss.Get();
    for (engine::ui::Image* image : {front, back})
        if (image != nullptr) {
            image->sprite = picture;
            // The native size replaces the 300 x 450 of the layout, and both images get it so that
            // they still line up.
            image->SetNativeSize();
        }
    // A drawn silhouette is white and takes the screen's tints; a real picture keeps its colours
    // in front and darkens to a shadow behind.
    const bool silhouette = CharacterPictures::IsSilhouette(picture);
    if (front != nullptr)
        front->color = silhouette ? ResultScreenArt::SILHOUETTE_FRONT : engine::Color::White();
    if (back != nullptr)
        back->color = silhouette ? ResultScreenArt::SILHOUETTE_BACK : engine::Color{0, 0, 0, 0.6f};
    if (engine::ui::Text* percent = _textUnlock.Get()) {
        // Step 1 also gets "33%" here, but the label is switched off in that case and the unlocked
        // text takes its place.
        percent->text = step == 0 ? "66%" : "33%";
        percent->Owner().SetActive(!_unlockShown);
    }
    if (engine::ui::Text* unlocked = _textUnlock2.Get()) {
        unlocked->text = UNLOCKED_TEXT;
        unlocked->Owner().SetActive(_unlockShown);
    }
    if (engine::GameObject* holo = _holo.Get())
        holo->SetActive(_unlockShown);
    if (front != nullptr) {
        // The picture starts where the previous level left it and fills up to this one.
        front->SetFillAmount(_unlockFill - 1.0f / 3.0f);
        engine::Ref<engine::ui::Image> image(front);
        engine::Tweens::DOFillAmount(
            front, [image] { return image ? image->GetFillAmount() : 0.0f; },
            [image](const float& v) {
                if (engine::ui::Image* i = image.Get())
                    i->SetFillAmount(v);
            },
            _unlockFill, FILL_SECONDS);
    }
    if (_unlockShown)
        PlayUnlockAnimation();
}

void WinClassicSceneController::PlayUnlockAnimation() {
    // The delay equals the fill time, so the punch lands when the picture is full.
    if (engine::GameObject* group = _animation.Get())
        engine::Tweens::DOPunchScale(group->GetTransform(), glm::vec3(0.15f), 0.6f, 4, 0.6f).SetDelay(FILL_SECONDS);
    // One full turn every 6 s. Linear easing and an end angle that looks the same as the start
    // hide the jump at each restart; FastBeyond360 keeps the 360 degrees from being shortened to
    // no turn at all.
    if (engine::GameObject* holo = _holo.Get())
        engine::Tweens::DOLocalRotate(holo->GetTransform(), {0.0f, 0.0f, -360.0f}, 6.0f,
                                      engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Restart);
}

// The title comes at 0.3 s, the reward and confetti at 0.5 s and the button at 0.7 s. The button
// starts pulsing only after its scale-in completes, so the two animations do not compete for
// attention.
engine::Coroutine WinClassicSceneController::PresentationSequence() {
    co_await engine::WaitForSeconds(0.3);
    SoundVibration::Vibrate(engine::HapticPreset::Selection);
    SoundVibration::PlayWinSound();
    ScaleIn(_title.Get());
    co_await engine::WaitForSeconds(0.2);
    ScaleIn(_rewardUI.Get());
    if (UiParticleEffect* confetti = _confetiEffect.Get())
        confetti->Play();
    SoundVibration::PlayPrizeOpenPanelSound();
    co_await engine::WaitForSeconds(0.2);
    engine::Ref<engine::ui::Button> next = _nextLevelButton;
    ScaleIn(_buttonsUI.Get()).OnComplete([next] { Pulse(next.Get()); });
}

void WinClassicSceneController::NextLevel() {
    // Further clicks during the payout are ignored, so the coins are paid once.
    if (_rewardClaimed)
        return;
    _rewardClaimed = true;
    SoundVibration::PlayButtonUISound();
    StartCoinPayout();
}

} // namespace game
