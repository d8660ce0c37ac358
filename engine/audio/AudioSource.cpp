/*
 * Plays one main clip per component through its own OpenAL source and hands one-shots to the
 * shared device, tagged with this object's address. Playback methods reach OpenAL through
 * BoundDevice, which finds the system on first need, locks the weak device pointer and makes its
 * context current. _state records the last request, and RefreshState corrects it once a clip ends
 * by itself. _startTime holds a position only while stopped, and Play uses it up. A fade stores
 * its endpoints here and is then stepped by the system through AdvanceFade.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// OpenAL takes no negative pitch, so -1.5 is sent as 0 while _pitch keeps -1.5.
float AlPitch(float pitch) {
    return std::clamp(pitch, 0.0f, 8.0f);
}
} // namespace

AudioSource::~AudioSource() {
    Release();
}

// A failed lookup is not remembered, so a system added to the runtime later is found on the next
// call. A destroyed component no longer asks the runtime.
AudioSystem* AudioSource::System() {
    if (_system == nullptr && !IsDestroyed()) {
        _system = GetRuntime().GetSystem<AudioSystem>();
        if (_system != nullptr)
            _device = _system->SharedDevice();
    }
    return _system;
}

AudioDevice* AudioSource::BoundDevice() {
    if (_system == nullptr)
        System();
    auto device = _device.lock();
    if (device == nullptr || !device->Bind())
        return nullptr;
    return device.get(); // the system keeps it alive
}

// The device must already be bound. A new source has OpenAL's default settings, so the stored mix
// and loop flag are pushed at once. On failure _source stays 0 and the next Play tries again.
bool AudioSource::EnsureSource(AudioDevice& device) {
    if (_source == 0) {
        _source = device.CreateSource();
        if (_source == 0)
            return false;
        _attachedBuffer = 0;
        ApplyMix();
        alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
    }
    return true;
}

// The device's context must be current if _source exists. Muting sends gain 0 but leaves _volume
// alone, so a source at 0.6 returns to 0.6 when unmuted.
void AudioSource::ApplyMix() {
    float gain = _mute ? 0.0f : _volume;
    if (_source != 0) {
        alSourcef(_source, AL_GAIN, gain);
        alSourcef(_source, AL_PITCH, AlPitch(_pitch));
    }
    if (auto device = _device.lock())
        device->SetOneShotMix(this, gain, _pitch);
}

void AudioSource::RefreshState() {
    if (_state == State::Stopped || _source == 0)
        return;
    if (BoundDevice() == nullptr) {
        _state = State::Stopped;
        return;
    }
    // Preset to stopped, so a query that writes nothing counts as a finished clip.
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED || state == AL_INITIAL) {
        // A non-looping clip reached its end.
        _state = State::Stopped;
        _startTime = 0.0f;
    }
}

// --- Settings ------------------------------------------------------------------------------

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Compares pointers, so assigning the same clip again does not interrupt it.
    if (clip == _clip)
        return;
    if (_source != 0 && BoundDevice() != nullptr) {
        // OpenAL refuses to change the buffer of a playing or paused source, so the stop has to
        // come first.
        alSourceStop(_source);
        // Detached so that the old clip's buffer can be freed once nobody holds the clip.
        alSourcei(_source, AL_BUFFER, 0);
        _attachedBuffer = 0;
    }
    _state = State::Stopped;
    _startTime = 0.0f;
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _fading = false;
    SetVolumeKeepFade(volume);
}

// AdvanceFade uses this instead of SetVolume, which would cancel the fade it is advancing. NaN and
// infinity both give silence, not full volume.
void AudioSource::SetVolumeKeepFade(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (BoundDevice() != nullptr)
        ApplyMix();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::isfinite(pitch) ? std::clamp(pitch, -3.0f, 3.0f) : 1.0f;
    if (BoundDevice() != nullptr)
        ApplyMix();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_source != 0 && BoundDevice() != nullptr)
        alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (BoundDevice() != nullptr)
        ApplyMix();
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
}

// If both sources share a clip, playback here goes on, since SetClip returns early. A fade running
// here ends; one running in the other source contributes only its volume of this moment.
void AudioSource::CopySettingsFrom(const AudioSource& other) {
    if (&other == this)
        return;
    SetClip(other._clip);
    SetLoop(other._loop);
    _playOnAwake = other._playOnAwake;
    _spatialBlend = other._spatialBlend;
    _pitch = other._pitch;
    _mute = other._mute;
    SetVolume(other._volume); // applies volume, mute and pitch together
}

// --- Playback ------------------------------------------------------------------------------

void AudioSource::Play() {
    AudioDevice* device = BoundDevice();
    unsigned buffer = device != nullptr ? device->BufferFor(_clip) : 0;
    // A nonzero buffer implies a device, so the dereference is reached only with a valid pointer.
    if (buffer == 0 || !EnsureSource(*device)) {
        // Nothing to play (no output, no clip, or a clip that failed to load): silence.
        if (_source != 0 && device != nullptr)
            alSourceStop(_source);
        _state = State::Stopped;
        _startTime = 0.0f;
        return;
    }
    alSourceStop(_source);
    // Replaying the same clip skips the attach; the stop above makes a change of buffer legal.
    if (_attachedBuffer != buffer) {
        alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
        _attachedBuffer = buffer;
    }
    alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
    ApplyMix();
    alSourceRewind(_source);
    if (_startTime > 0.0f) {
        // OpenAL keeps an offset set on a stopped source and starts from it on play.
        auto frame = static_cast<ALint>(std::floor(static_cast<double>(_startTime) * _clip->SampleRate()));
        // A start time of 0.5 s at 44100 Hz gives frame 22050.
        alSourcei(_source, AL_SAMPLE_OFFSET, frame);
    }
    alSourcePlay(_source);
    _state = State::Playing;
    _startTime = 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    AudioDevice* device = BoundDevice();
    if (device == nullptr || clip == nullptr)
        return;
    // Negative scales become 0, but there is no upper limit here: 2 is passed on as 2.
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    device->PlayOneShot(this, std::move(clip), scale, _mute ? 0.0f : _volume, _pitch);
}

void AudioSource::Stop() {
    if (AudioDevice* device = BoundDevice()) {
        if (_source != 0)
            alSourceStop(_source);
        device->StopOneShots(this);
    }
    _state = State::Stopped;
    _startTime = 0.0f;
}

void AudioSource::Pause() {
    AudioDevice* device = BoundDevice();
    if (device == nullptr)
        return;
    // Catches a clip that has just ended. Marked as paused, it would be started over from the
    // beginning by UnPause.
    RefreshState();
    if (_state == State::Playing) {
        alSourcePause(_source);
        _state = State::Paused;
    }
    device->PauseOneShots(this);
}

void AudioSource::UnPause() {
    AudioDevice* device = BoundDevice();
    if (device == nullptr)
        return;
    if (_state == State::Paused) {
        alSourcePlay(_source); // a paused OpenAL source resumes where it was held
        _state = State::Playing;
    }
    device->ResumeOneShots(this);
}

bool AudioSource::IsPlaying() {
    RefreshState();
    return _state == State::Playing;
}

bool AudioSource::IsPaused() {
    RefreshState();
    return _state == State::Paused;
}

int AudioSource::ActiveOneShots() {
    AudioDevice* device = BoundDevice();
    return device != nullptr ? device->ActiveOneShots(this) : 0;
}

float AudioSource::Time() {
    RefreshState();
    if (_state == State::Stopped || _clip == nullptr || BoundDevice() == nullptr)
        return _startTime;
    ALint frame = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &frame);
    return static_cast<float>(static_cast<double>(frame) / _clip->SampleRate());
}

void AudioSource::SetTime(float seconds) {
    if (_clip == nullptr || _clip->IsEmpty()) {
        _startTime = 0.0f;
        return;
    }
    // The last whole frame is the latest a clip can be placed at.
    double last = static_cast<double>(_clip->Frames() - 1) / _clip->SampleRate();
    // For a clip of 44100 frames at 44100 Hz, a request for 5 s is placed at frame 44099; NaN and
    // infinity go to 0.
    double t = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, last) : 0.0;
    // A clip that has ended since the last check must take the stopped branch, so that the
    // position is kept for the next Play.
    RefreshState();
    if (_state == State::Stopped || BoundDevice() == nullptr) {
        _startTime = static_cast<float>(t);
        return;
    }
    alSourcei(_source, AL_SAMPLE_OFFSET, static_cast<ALint>(std::floor(t * _clip->SampleRate())));
}

float AudioSource::ClipLength() const {
    return _clip != nullptr ? _clip->Length() : 0.0f;
}

// --- Fades ---------------------------------------------------------------------------------

void AudioSource::FadeVolume(float target, float seconds, FadeClock clock) {
    float to = std::isfinite(target) ? std::clamp(target, 0.0f, 1.0f) : 0.0f;
    AudioSystem* system = IsDestroyed() ? nullptr : System();
    // Written as a negation so that NaN also sets the volume at once. It keeps _fadeDuration above
    // 0, which AdvanceFade divides by.
    if (!(seconds > 0.0f) || system == nullptr) {
        SetVolume(to);
        return;
    }
    _fading = true;
    _fadeClock = clock;
    // Starting from the current volume lets a new fade replace a running one without a jump.
    _fadeFrom = _volume;
    _fadeTo = to;
    _fadeDuration = seconds;
    _fadeElapsed = 0.0f;
    system->AddFade(*this);
}

bool AudioSource::AdvanceFade(float gameSeconds, float realSeconds) {
    if (!_fading)
        return false;
    _fadeElapsed += _fadeClock == FadeClock::GameTime ? gameSeconds : realSeconds;
    // Fading from 1 to 0.2 over 2 s, 0.5 s elapsed gives k = 0.25 and volume 0.8. The cap keeps a
    // long last frame from overshooting the target.
    float k = std::min(_fadeElapsed / _fadeDuration, 1.0f);
    SetVolumeKeepFade(_fadeFrom + (_fadeTo - _fadeFrom) * k);
    if (k >= 1.0f) {
        _fading = false;
        return false;
    }
    return true;
}

// --- Lifecycle -----------------------------------------------------------------------------

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip != nullptr)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
    // The volume stays where the fade had brought it; enabling the component again does not
    // continue the fade.
    _fading = false;
}

void AudioSource::OnDestroy() {
    Release();
}

// Runs from both OnDestroy and the destructor; zeroing _source keeps the second call from deleting
// it twice. It locks _device directly, so teardown never looks up the runtime.
void AudioSource::Release() {
    _fading = false;
    _state = State::Stopped;
    auto device = _device.lock();
    if (device == nullptr) {
        _source = 0;
        return;
    }
    // Voices are matched by address, so they must be let go before another object can take over
    // this one's.
    device->StopOneShots(this);
    if (_source != 0) {
        device->DeleteSource(_source);
        _source = 0;
        _attachedBuffer = 0;
    }
}

} // namespace engine
