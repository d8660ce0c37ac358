#pragma once
// The one place the game plays its short effects, its two looping effects (the running steps
// and the boss fight) and its vibrations.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Coroutine.h"
#include "game/audio/SoundEffect.h"
#include "game/core/MonoSingleton.h"
#include "game/services/ISoundVibration.h"

namespace engine {
class AudioSource;
class Resources;
} // namespace engine

namespace game {

/// Lives on a persistent object made at boot ("Audio/SoundVibrationManager"); every caller
/// reaches it through the seam `SoundVibration` (installed in Awake, removed in OnDestroy), so
/// nothing of the gameplay holds a clip or a source. One-shots go round a pool of
/// `_maxAudioSource` sources in strict rotation (the eleventh effect restarts the source
/// started longest ago); dying stickmen, arriving coins and vibrations are throttled; the
/// player's sound and vibration switches are copied at Awake and again on every
/// GlobalEvents::OnSettingChanged. Sound off silences the one-shots only: the running steps and
/// the boss loop have sources of their own and keep playing.
///
/// Hooks: Awake (a second manager destroys its own object; otherwise settings, pool, seam,
/// settings listener), Update (the die pitch falls back after `resetTime` of quiet), OnDestroy
/// (listener and seam removed). Main thread only.
class SoundVibrationManager : public MonoSingleton<SoundVibrationManager>, public ISoundVibration {
public:
    using ClipPtr = std::shared_ptr<const engine::AudioClip>;

    // --- Set on the scene object before Awake -------------------------------------------
    void SetClip(SoundEffect effect, ClipPtr clip) { _clips[static_cast<size_t>(effect)] = std::move(clip); }
    const ClipPtr& Clip(SoundEffect effect) const { return _clips[static_cast<size_t>(effect)]; }
    /// Fills every slot from "Sound/<name>" (a missing clip leaves its slot empty: silence).
    void LoadClips(engine::Resources& resources);
    /// The source whose settings every pooled copy takes over, and the two loop sources.
    void SetSources(engine::AudioSource* singleSound, engine::AudioSource* runLoop, engine::AudioSource* bossLoop);
    int maxAudioSource = 10;
    float minUnitDiePitch = 0.5f;
    float maxUnitDiePitch = 1.5f;
    float increasePitchPerKil = 0.03f;
    float randomPitch = 0.1f;
    float resetTime = 0.7f;

    // --- ISoundVibration --------------------------------------------------------------
    void PlayGateGrowSound() override;
    void PlayUnitDieSound() override;
    void PlayRunLoopSound(bool isOn) override;
    void PlayChangeToArrowSound() override;
    void PlayArrowFlySound() override;
    void PlayJumpSound() override;
    void PlayObstacleButtonSound() override;
    void PlayHitWoodSound() override;
    void PlayRunStairSound(float pitch) override;
    void PlayStickmanOnStairSound() override;
    void PlayTreasureWinSound() override;
    void PlayOpenTreasure() override;
    void PlayFireworkSound() override;
    void PlayFightBossLoopSound(bool isOn) override;
    void PlayBossHitSound() override;
    void PlayBossWinSound() override;
    void PlayWinSound() override;
    void PlayPrizeOpenPanelSound() override;
    void PlayCoinrewardSound() override;
    void PlayCoinFlySound() override;
    void PlayLoseSound() override;
    void PlayButtonUISound() override;
    void Vibrate(engine::HapticPreset preset) override;
    /// Gives the gate object the character's loops (`MusicGateAudio`), silent until turned up.
    void StartGateMusic(engine::GameObject& gate, const std::string& character) override;
    void TurnUpGateMusic(engine::GameObject& gate) override;

    // --- State, for the screens' diagnostics and tests ------------------------------------
    int PoolSize() const { return static_cast<int>(_audioPool.size()); }
    /// The pooled source at `index` in creation order.
    engine::AudioSource* PoolSource(int index) const { return _audioPool[static_cast<size_t>(index)]; }
    float CurrentDiePitch() const { return _currentDiePitch; }
    bool IsSoundOn() const { return _isSoundOn; }
    bool IsMusicOn() const { return _isMusicOn; }
    bool IsVibrationOn() const { return _isVibrationOn; }
    bool IsVibrationReady() const { return _isVibrationReady; }
    bool IsRunLoopPlaying() const { return _runningSound.Running(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CopySettings();
    void PlaySingleSound(SoundEffect effect, float pitch, float volume);
    float RandomRange(float min, float max);
    engine::Coroutine UnitDieSequence();
    engine::Coroutine CoinWindow();
    engine::Coroutine DelayedFirework();
    engine::Coroutine RunSteps();
    engine::Coroutine VibrationSequence(engine::HapticPreset preset, int generation);

    std::array<ClipPtr, SOUND_EFFECT_COUNT> _clips{};
    engine::AudioSource* _singleSoundAudioSource = nullptr;
    engine::AudioSource* _runLoopAudioSource = nullptr;
    engine::AudioSource* _bossAttackLoopAudioSource = nullptr;
    bool _isSoundOn = true;
    bool _isVibrationOn = true;
    bool _isMusicOn = true;
    bool _isDuplicate = false;
    // Pooled sources in creation order; _nextSource is the front of the rotation.
    std::vector<engine::AudioSource*> _audioPool;
    size_t _nextSource = 0;
    engine::CoroutineHandle _runningSound;
    bool _isVibrationReady = true;
    // Bumped when settings re-arm vibration, so the cool-down already running cannot re-arm
    // (and shorten) the cool-down of a vibration started after the change.
    int _vibrationGeneration = 0;
    bool _isCointSoundReady = true;
    bool _isUnitDieSoundReady = true;
    float _currentDiePitch = 0.5f;
    float _currentPitchTime = 0.0f;
};

} // namespace game
