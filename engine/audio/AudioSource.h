#pragma once
// A component that plays clips: main clip with pitch, volume, loop and mute, overlapping
// one-shots, pause and resume, playback time and volume fades.

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioDevice;
class AudioSystem;

/// Which clock a volume fade follows.
enum class FadeClock {
    GameTime, ///< scaled frame time: holds while the game's time scale is 0
    RealTime, ///< unscaled frame time: runs through pauses
};

/// Plays sound through the runtime's AudioSystem. Everything plays 2D (the listener is fixed).
///
/// States: stopped -> Play -> playing -> Pause -> paused -> UnPause -> playing (from the paused
/// time); Stop from any state returns to stopped with time 0; a non-looping clip that reaches
/// its end stops by itself. One-shots overlap on shared voices and never change IsPlaying; they
/// follow this source's volume, mute and pitch while they sound, pause and resume with it, and
/// end with Stop. Disabling the component (or deactivating its object) stops it; enabling it
/// with PlayOnAwake set plays the clip. Its OpenAL source is made on first play and released
/// when the component is destroyed.
///
/// Without an AudioSystem in the runtime the source keeps its settings but plays nothing, and
/// volume fades land on their target at once.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    // --- Settings --------------------------------------------------------------------
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    /// Assigning a different clip stops the main clip (one-shots go on). Null plays nothing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    /// Volume in [0, 1]. Setting it cancels a running fade.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    /// Playback speed and pitch factor, [-3, 3]; values at or below 0 hold the clip still.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    /// Silences the source without stopping it (time goes on).
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    /// 0 = 2D ... 1 = 3D. Kept for content that sets it; every sound plays 2D.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    /// Takes over every setting of `other` (clip, volume, pitch, loop, mute, play on awake,
    /// spatial blend); playback state is not copied.
    void CopySettingsFrom(const AudioSource& other);

    // --- Playback ---------------------------------------------------------------------
    /// Starts the clip from the beginning (or from a time set while stopped), restarting it
    /// if it was playing or paused. A null or empty clip stops the source and plays nothing.
    void Play();
    /// Plays `clip` once on a shared voice at Volume() * volumeScale, overlapping anything
    /// else; IsPlaying does not change.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot; time returns to 0.
    void Stop();
    /// Holds a playing clip (and the one-shots) where they are.
    void Pause();
    /// Continues a paused clip from its paused time (and paused one-shots).
    void UnPause();
    /// The main clip is playing (not paused, not finished).
    bool IsPlaying();
    bool IsPaused();
    /// One-shots of this source still sounding or paused.
    int ActiveOneShots();

    /// Playback position of the main clip in seconds: its position while playing or paused,
    /// the start position while stopped (0 unless set).
    float Time();
    /// Moves the playback position, clamped to the clip; while stopped it sets where the next
    /// Play starts.
    void SetTime(float seconds);
    /// Length of the current clip in seconds, 0 without one.
    float ClipLength() const;

    // --- Fades ------------------------------------------------------------------------
    /// Moves Volume() linearly to `target` over `seconds` of the chosen clock, updated once per
    /// frame after the tweens. A new fade replaces a running one; 0 seconds sets it at once.
    void FadeVolume(float target, float seconds, FadeClock clock = FadeClock::GameTime);
    bool IsFading() const { return _fading; }
    /// Leaves the volume where the fade has brought it.
    void StopFade() { _fading = false; }

    // --- Lifecycle ----------------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    AudioSystem* System();
    /// The bound output, or null when there is none (no system, closed, or gone).
    AudioDevice* BoundDevice();
    bool EnsureSource(AudioDevice& device);
    void RefreshState();
    void ApplyMix();
    void Release();
    /// Advances a running fade; returns false once it has finished.
    bool AdvanceFade(float gameSeconds, float realSeconds);
    void SetVolumeKeepFade(float volume);

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    float _spatialBlend = 0.0f;

    State _state = State::Stopped;
    float _startTime = 0.0f; // where the next Play starts, seconds
    unsigned _source = 0;
    unsigned _attachedBuffer = 0;
    AudioSystem* _system = nullptr;
    std::weak_ptr<AudioDevice> _device;

    bool _fading = false;
    FadeClock _fadeClock = FadeClock::GameTime;
    float _fadeFrom = 0.0f;
    float _fadeTo = 0.0f;
    float _fadeDuration = 0.0f;
    float _fadeElapsed = 0.0f;
};

} // namespace engine
