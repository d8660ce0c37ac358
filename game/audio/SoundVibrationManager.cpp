/*
 * Turns requests for effects and vibrations into playback. SetSources has to run before Awake,
 * which copies the template source into a pool, reads the player's settings and installs the
 * manager in SoundVibration. The one-shot methods choose a clip, pitch and volume and meet in
 * PlaySingleSound, which checks the sound switch and takes the next pooled source. Dying units,
 * flying coins and vibrations each clear a ready flag that a coroutine sets again after a wait, so
 * calls in between are dropped. The running steps and the boss loop bypass the pool.
 */
#include "game/audio/SoundVibrationManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "game/audio/MusicGateAudio.h"
#include "game/core/GameEventsManager.h"
#include "game/progression/SaveManager.h"
#include "game/services/SoundVibration.h"

namespace game {

namespace {
constexpr float UNIT_DIE_GAP = 0.02f;
constexpr float COIN_WINDOW = 0.3f;
constexpr float FIREWORK_DELAY = 0.1f;
// Seconds from the start of one running step to the start of the next.
constexpr float RUN_STEP = 0.28f;
// A device that meets the advanced haptics requirements stops its motor crisply, so it may
// vibrate again sooner.
constexpr float VIBRATION_COOLDOWN_ADVANCED = 0.08f;
constexpr float VIBRATION_COOLDOWN = 0.1f;
} // namespace

// Relies on the enum values running from 0 without holes, in the same order as the name table:
// slot 2 is GateGrow and loads "Sound/GateGrow".
void SoundVibrationManager::LoadClips(engine::Resources& resources) {
    for (size_t i = 0; i < SOUND_EFFECT_COUNT; ++i) {
        auto effect = static_cast<SoundEffect>(i);
        SetClip(effect, resources.Load<engine::AudioClip>(std::string("Sound/") + SoundEffectName(effect)));
    }
}

void SoundVibrationManager::SetSources(engine::AudioSource* singleSound, engine::AudioSource* runLoop,
                                       engine::AudioSource* bossLoop) {
    _singleSoundAudioSource = singleSound;
    _runLoopAudioSource = runLoop;
    _bossAttackLoopAudioSource = bossLoop;
}

void SoundVibrationManager::Awake() {
    // A manager arriving with a reloaded first scene leaves the one in charge alone.
    if (SoundVibrationManager* current = TryGetInstance(); current != nullptr && current != this) {
        // Destroying the object still leads to OnDestroy, which must not take away the listener
        // and the seam of the manager in charge.
        _isDuplicate = true;
        GetWorld().Destroy(&Owner());
        return;
    }
    MonoSingleton<SoundVibrationManager>::Awake();
    CopySettings();
    // A negative count would turn into a huge size_t, so it is raised to 0; the loop below then
    // adds nothing and one-shots stay silent.
    _audioPool.reserve(static_cast<size_t>(std::max(0, maxAudioSource)));
    for (int i = 0; i < maxAudioSource; ++i) {
        engine::GameObject* copy = GetWorld().CreateGameObject("SingleSound_" + std::to_string(i));
        copy->GetTransform().SetParent(&GetTransform(), false);
        auto* source = copy->AddComponent<engine::AudioSource>();
        if (_singleSoundAudioSource != nullptr)
            source->CopySettingsFrom(*_singleSoundAudioSource);
        // Comes after the copy, because the template's own settings could otherwise make a pooled
        // source start by itself or repeat its one-shot.
        source->SetPlayOnAwake(false);
        source->SetLoop(false);
        _audioPool.push_back(source);
    }
    // The pooled sources are children of this object, so they survive a scene change along with
    // it.
    GetRuntime().Scenes().DontDestroyOnLoad(&Owner());
    GameEventsManager::Instance().RegisterGlobalEvent(GlobalEvents::OnSettingChanged,
                                                      Callback<>(this, &SoundVibrationManager::CopySettings));
    SoundVibration::SetManager(this);
}

void SoundVibrationManager::OnDestroy() {
    if (_isDuplicate)
        return;
    GameEventsManager::Instance().UnRegisterGlobalEvent(GlobalEvents::OnSettingChanged,
                                                        Callback<>(this, &SoundVibrationManager::CopySettings));
    // The seam is cleared only while it still points here, so a manager installed later keeps its
    // place.
    if (SoundVibration::Manager() == this)
        SoundVibration::SetManager(nullptr);
}

void SoundVibrationManager::CopySettings() {
    const SaveManager::PlayerSetting& settings = SaveManager::PlayerSettingData();
    _isMusicOn = settings.IsMusicOn;
    _isVibrationOn = settings.IsVibrationOn;
    _isSoundOn = settings.IsSoundOn;
    // Any settings change ends a cool-down early; the new generation makes the coroutine still
    // waiting leave the flag alone.
    _isVibrationReady = true;
    ++_vibrationGeneration;
}

// Drops the die pitch straight back to its minimum, not gradually, once more than resetTime has
// passed since the last accepted death sound. At the minimum there is nothing to reset, so the
// timer stands still.
void SoundVibrationManager::Update() {
    if (_currentDiePitch <= minUnitDiePitch)
        return;
    _currentPitchTime += GetRuntime().GetTime().DeltaTime();
    if (_currentPitchTime > resetTime)
        _currentDiePitch = minUnitDiePitch;
}

float SoundVibrationManager::RandomRange(float min, float max) { return GetRuntime().GetRandom().Range(min, max); }

void SoundVibrationManager::PlaySingleSound(SoundEffect effect, float pitch, float volume) {
    // The empty check also guards the modulo below against dividing by zero.
    if (!_isSoundOn || _audioPool.empty())
        return;
    engine::AudioSource* source = _audioPool[_nextSource];
    source->SetClip(Clip(effect));
    source->SetPitch(pitch);
    source->SetVolume(volume);
    source->Play(); // restarts a source still sounding: strict rotation, no other limit
    // With ten sources the index runs 0 to 9 and then returns to 0.
    _nextSource = (_nextSource + 1) % _audioPool.size();
}

void SoundVibrationManager::PlayGateGrowSound() { PlaySingleSound(SoundEffect::GateGrow, 1.0f, 1.0f); }

void SoundVibrationManager::PlayUnitDieSound() {
    if (!_isUnitDieSoundReady)
        return;
    StartCoroutine(UnitDieSequence());
}

engine::Coroutine SoundVibrationManager::UnitDieSequence() {
    _isUnitDieSoundReady = false;
    // The random offset is added after the clamp, so the first sound lies between 0.4 and 0.6 and
    // the highest can reach 1.6 with the default settings.
    PlaySingleSound(SoundEffect::UnitDie, _currentDiePitch + RandomRange(-randomPitch, randomPitch),
                    RandomRange(0.7f, 0.8f));
    _currentPitchTime = 0.0f;
    // Quick kills climb in steps: 0.5, 0.53, 0.56, and the 34th step is cut to 1.5. The pitch
    // climbs even with sound off, since PlaySingleSound merely returns.
    _currentDiePitch = std::clamp(_currentDiePitch + increasePitchPerKil, minUnitDiePitch, maxUnitDiePitch);
    co_await engine::WaitForSeconds(UNIT_DIE_GAP);
    _isUnitDieSoundReady = true;
}

void SoundVibrationManager::PlayRunLoopSound(bool isOn) {
    if (isOn) {
        // A repeated "on" must not start a second step loop on the same source. RunSteps uses the
        // source unchecked, so null is turned away here.
        if (_runningSound.Running() || _runLoopAudioSource == nullptr)
            return;
        _runLoopAudioSource->SetClip(Clip(SoundEffect::Run));
        _runningSound = StartCoroutine(RunSteps());
        return;
    }
    if (_runningSound.Running())
        StopCoroutine(_runningSound); // the step now sounding plays out
    _runningSound = {};
}

// Has no exit of its own; PlayRunLoopSound(false) stops it through the stored handle.
engine::Coroutine SoundVibrationManager::RunSteps() {
    for (;;) {
        _runLoopAudioSource->SetPitch(RandomRange(0.8f, 1.2f));
        _runLoopAudioSource->SetVolume(RandomRange(0.8f, 1.0f));
        _runLoopAudioSource->Play();
        co_await engine::WaitForSeconds(RUN_STEP);
    }
}

void SoundVibrationManager::PlayChangeToArrowSound() { PlaySingleSound(SoundEffect::ChangeToArrow, 1.0f, 1.0f); }

void SoundVibrationManager::PlayArrowFlySound() {
    PlaySingleSound(SoundEffect::ArrowFly, RandomRange(0.9f, 1.1f), RandomRange(0.8f, 1.0f));
}

void SoundVibrationManager::PlayJumpSound() { PlaySingleSound(SoundEffect::Jump, 1.0f, 1.0f); }

void SoundVibrationManager::PlayObstacleButtonSound() {
    PlaySingleSound(SoundEffect::ObstacleButtonActivate, 1.0f, 1.0f);
}

// Reuses the gate's component if it has one, so a second call changes the ID instead of adding
// another player.
void SoundVibrationManager::StartGateMusic(engine::GameObject& gate, const std::string& character) {
    MusicGateAudio* audio = gate.GetComponent<MusicGateAudio>();
    if (audio == nullptr)
        audio = gate.AddComponent<MusicGateAudio>();
    audio->SetObjectID("MusicGate_" + character);
}

void SoundVibrationManager::TurnUpGateMusic(engine::GameObject& gate) {
    if (MusicGateAudio* audio = gate.GetComponent<MusicGateAudio>())
        audio->OnCrowdPassed();
}

void SoundVibrationManager::PlayHitWoodSound() { PlaySingleSound(SoundEffect::HitWood, RandomRange(0.9f, 1.1f), 0.7f); }

// Plays the CollectHuman clip, while OnStair belongs to PlayStickmanOnStairSound; the caller sets
// the pitch.
void SoundVibrationManager::PlayRunStairSound(float pitch) { PlaySingleSound(SoundEffect::CollectHuman, pitch, 1.0f); }

void SoundVibrationManager::PlayStickmanOnStairSound() { PlaySingleSound(SoundEffect::OnStair, 1.0f, 0.3f); }

void SoundVibrationManager::PlayTreasureWinSound() { PlaySingleSound(SoundEffect::TreasureWin, 1.0f, 0.3f); }

void SoundVibrationManager::PlayOpenTreasure() { PlaySingleSound(SoundEffect::OpenTreasure, 1.0f, 1.0f); }

void SoundVibrationManager::PlayFireworkSound() { StartCoroutine(DelayedFirework()); }

// The sound switch is read after the delay, so turning sound off within that 0.1 s silences the
// firework.
engine::Coroutine SoundVibrationManager::DelayedFirework() {
    co_await engine::WaitForSeconds(FIREWORK_DELAY);
    PlaySingleSound(SoundEffect::Firework, 1.0f, 0.7f);
}

void SoundVibrationManager::PlayFightBossLoopSound(bool isOn) {
    if (_bossAttackLoopAudioSource == nullptr)
        return;
    if (!isOn) {
        _bossAttackLoopAudioSource->Stop();
        return;
    }
    // The loop flag is not set here, so repeating depends on how the source given to SetSources is
    // configured.
    _bossAttackLoopAudioSource->SetClip(Clip(SoundEffect::FightBoss));
    _bossAttackLoopAudioSource->SetVolume(0.8f);
    _bossAttackLoopAudioSource->Play();
}

void SoundVibrationManager::PlayBossHitSound() { PlaySingleSound(SoundEffect::BossHit, RandomRange(0.8f, 1.2f), 0.7f); }

void SoundVibrationManager::PlayBossWinSound() { PlaySingleSound(SoundEffect::BossWin, 1.0f, 0.7f); }

void SoundVibrationManager::PlayWinSound() { PlaySingleSound(SoundEffect::Win, 1.0f, 0.8f); }

void SoundVibrationManager::PlayPrizeOpenPanelSound() {
    PlaySingleSound(SoundEffect::PrizeOpenedPanel, RandomRange(0.9f, 1.0f), 1.0f);
}

void SoundVibrationManager::PlayCoinrewardSound() { PlaySingleSound(SoundEffect::CoinReward, 1.0f, 0.8f); }

// The first coin sounds and opens a 0.3 s window: of coins at 0, 0.1 and 0.2 s only the first is
// heard. The window runs on real time, not game time.
void SoundVibrationManager::PlayCoinFlySound() {
    if (!_isCointSoundReady)
        return;
    _isCointSoundReady = false;
    PlaySingleSound(SoundEffect::CoinFly, RandomRange(0.9f, 1.1f), 0.8f);
    StartCoroutine(CoinWindow());
}

engine::Coroutine SoundVibrationManager::CoinWindow() {
    co_await engine::WaitForSecondsRealtime(COIN_WINDOW);
    _isCointSoundReady = true;
}

void SoundVibrationManager::PlayLoseSound() { PlaySingleSound(SoundEffect::Lose, 1.0f, 0.8f); }

void SoundVibrationManager::PlayButtonUISound() {
    PlaySingleSound(SoundEffect::ButtonClicked, RandomRange(0.9f, 1.1f), 0.7f);
}

void SoundVibrationManager::Vibrate(engine::HapticPreset preset) {
    if (!_isVibrationOn || !_isVibrationReady)
        return; // dropped, not queued
    // Cleared before the coroutine starts, so a second request in the same frame is already
    // refused.
    _isVibrationReady = false;
    StartCoroutine(VibrationSequence(preset, _vibrationGeneration));
}

engine::Coroutine SoundVibrationManager::VibrationSequence(engine::HapticPreset preset, int generation) {
    co_await engine::NextFrame();
    auto* haptics = GetRuntime().GetSystem<engine::Haptics>();
    // The switch is checked again because the player may have turned vibration off during the
    // frame of waiting.
    if (haptics != nullptr && _isVibrationOn)
        haptics->Play(preset);
    bool advanced = haptics != nullptr && haptics->MeetsAdvancedRequirements();
    // The cool-down runs even if nothing vibrated; without a haptics system it is the longer 0.1
    // s.
    co_await engine::WaitForSeconds(advanced ? VIBRATION_COOLDOWN_ADVANCED : VIBRATION_COOLDOWN);
    // Started under generation 3, a cool-down that ends after a settings change finds 4 and does
    // nothing; the vibration started under 4 re-arms the flag itself.
    if (generation == _vibrationGeneration)
        _isVibrationReady = true;
}

} // namespace game
