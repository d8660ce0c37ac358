/*
 * Plays sounds through OpenAL, either on a sound device or on a silent loopback output that is
 * mixed on request. One-shots run on a bounded pool of voices tagged with their owner, while
 * sources created for other callers are counted separately. Clips are uploaded on first use and
 * share one buffer, tracked weakly so that the cache doesn't keep a clip alive. Calls that touch
 * OpenAL first make this device's context current and do nothing useful if there is none. The
 * regular update frees finished voices, then drops buffers of dead clips, then advances the silent
 * output.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// The chunk size and channel count fix the size of the scratch buffer. Two channels match the
// stereo format requested in OpenVirtual; changing only one of them would make rendering and
// buffer disagree.
constexpr int MIX_CHUNK_FRAMES = 1024;
constexpr int VIRTUAL_CHANNELS = 2;

// OpenAL refuses a negative pitch and would leave the source's previous value in force, so it is
// clamped to 0. The upper end is capped at 8.
float AlPitch(float pitch) {
    return std::clamp(pitch, 0.0f, 8.0f);
}
// Negative gains are refused by OpenAL as well. Values above 1 pass through as amplification.
float AlGain(float gain) {
    return std::max(gain, 0.0f);
}
} // namespace

// Options are raised to a workable minimum: at least one voice and a virtual rate of at least 8000
// Hz.
AudioDevice::AudioDevice(const AudioDeviceOptions& options)
    : _maxVoices(std::max(options.oneShotVoices, 1)),
      _virtualRate(std::max(options.virtualSampleRate, 8000)) {
    bool opened = false;
    if (options.output == AudioOutput::Device) {
        opened = OpenDevice(options.deviceName);
        if (!opened) {
            std::string which = options.deviceName.empty() ? "" : " '" + options.deviceName + "'";
            Log::Warning("Audio: no sound device" + which + " could be opened; sounds play silently");
        }
    }
    // Serves both as the requested silent output and as the fallback after a failed device. If
    // this fails too, `_context` stays null and Bind turns the other methods into no-ops.
    if (!opened && !OpenVirtual(_virtualRate))
        Log::Error("Audio: OpenAL could not open even a silent output; sound is off");
    if (_context != nullptr)
        ConfigureListener();
}

AudioDevice::~AudioDevice() {
    // Without a context there is nothing to release: both open functions close their device again
    // when they can't create one.
    if (!Bind())
        return;
    for (Voice& v : _voices) {
        alSourceStop(v.source);
        // A buffer attached to a source can't be deleted, so voices let go of theirs before the
        // buffers are deleted below.
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    _voices.clear();
    // Sources of AudioSources still alive (an unusual teardown order) go with the context; the
    // device releases whatever buffer could not be deleted while attached.
    for (auto& [clip, entry] : _buffers)
        alDeleteBuffers(1, &entry.buffer);
    _buffers.clear();
    // Clears the error that a buffer still attached elsewhere may have raised.
    alGetError();
    // A context has to stop being current before it is destroyed, and the context must go before
    // its device.
    if (alcGetCurrentContext() == _context)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

bool AudioDevice::OpenDevice(const std::string& name) {
    // An empty name asks OpenAL for the default device.
    _device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (_device == nullptr)
        return false;
    // OpenAL Soft's limiter turns a moment louder than full scale down instead of clipping it
    // (at the cost of a few milliseconds of look-ahead; the silent virtual output goes without,
    // so it stays sample-exact for tests).
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    _context = alcCreateContext(_device, alcIsExtensionPresent(_device, "ALC_SOFT_output_limiter") ? attributes : nullptr);
    if (_context == nullptr) {
        alcCloseDevice(_device);
        // Resetting the pointer leaves a clean state for the virtual fallback that the constructor
        // tries next.
        _device = nullptr;
        return false;
    }
    const ALCchar* specifier = alcGetString(_device, ALC_DEVICE_SPECIFIER);
    _name = specifier != nullptr ? specifier : "OpenAL device";
    _virtual = false;
    return true;
}

bool AudioDevice::OpenVirtual(int sampleRate) {
    // The extension and its functions are looked up with a null device because they are needed to
    // open the loopback device in the first place.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    _render = reinterpret_cast<RenderFn>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || supported == nullptr || _render == nullptr)
        return false;
    _device = open(nullptr);
    if (_device == nullptr)
        return false;
    if (!supported(_device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(_device);
        _device = nullptr;
        return false;
    }
    // Key and value pairs ended by a 0. A loopback context needs its channel layout, sample type
    // and rate spelled out, as there is no hardware to take them from.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    _context = alcCreateContext(_device, attributes);
    if (_context == nullptr) {
        alcCloseDevice(_device);
        _device = nullptr;
        return false;
    }
    _virtual = true;
    _virtualRate = sampleRate;
    _name = "virtual";
    // Holds one chunk of interleaved stereo, 1024 * 2 = 2048 values; MixVirtual asks for no more
    // than that at once.
    _mixScratch.assign(static_cast<size_t>(MIX_CHUNK_FRAMES) * VIRTUAL_CHANNELS, 0);
    return true;
}

void AudioDevice::ConfigureListener() {
    Bind();
    // Everything plays 2D: the listener never moves and distance never attenuates.
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerf(AL_GAIN, _masterVolume);
}

// OpenAL calls act on whichever context is current, so each entry point comes through here in case
// another one has been made current since. False means that sound is off.
bool AudioDevice::Bind() {
    if (_context == nullptr)
        return false;
    if (alcGetCurrentContext() != _context)
        alcMakeContextCurrent(_context);
    return true;
}

// Counts only sources handed to callers, to be returned through DeleteSource. Pool voices use
// GenSource directly and stay out of the count.
unsigned AudioDevice::CreateSource() {
    unsigned source = GenSource();
    if (source != 0)
        ++_sourceCount;
    return source;
}

unsigned AudioDevice::GenSource() {
    if (!Bind())
        return 0;
    // alGetError reports an error until it is read, so an older one is cleared first; otherwise it
    // would pass for a failure of alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        if (!_sourceLimitLogged)
            Log::Error("Audio: OpenAL has no source left on '" + _name + "'; further sounds stay silent");
        // Logged once per device, since a game short of sources would otherwise repeat the message
        // with every sound.
        _sourceLimitLogged = true;
        return 0;
    }
    // Placed at the listener's own position, so that a mono clip, which OpenAL would position in
    // space, plays centred.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return source;
}

void AudioDevice::DeleteSource(unsigned source) {
    if (source == 0 || !Bind())
        return;
    ALuint s = source;
    alSourceStop(s);
    // Detaching the clip's buffer lets PurgeBuffers delete it once the clip is gone.
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
    --_sourceCount;
}

// Returns the clip's buffer, uploading it on first use, or 0 for a null or empty clip, a failed
// upload or no context.
unsigned AudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (clip == nullptr || clip->IsEmpty() || !Bind())
        return 0;
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end()) {
        // The map is keyed by raw address, which a new clip may reuse after an old one died. The
        // weak reference reveals that case; without the check the new clip would play the old
        // sound.
        if (!it->second.clip.expired())
            return it->second.buffer;
        // A clip at a freed address: its old buffer can go now (nothing plays a dead clip).
        alDeleteBuffers(1, &it->second.buffer);
        _buffers.erase(it);
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& samples = clip->Samples();
    alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->SampleRate());
    // One check covers both generating and filling the buffer. A failure isn't cached, so the next
    // attempt uploads, and possibly logs, again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("Audio: clip '" + clip->Name() + "' could not be uploaded to '" + _name + "'");
        return 0;
    }
    _buffers.emplace(clip.get(), BufferEntry{clip, buffer});
    return buffer;
}

// Prefers an idle voice, then adds one up to the limit, then cuts off the one started longest ago.
// The returned pointer is good only until the next call, because growing the vector may move the
// voices.
AudioDevice::Voice* AudioDevice::TakeVoice() {
    for (Voice& v : _voices)
        if (v.owner == nullptr)
            return &v;
    if (static_cast<int>(_voices.size()) < _maxVoices) {
        ALuint source = GenSource();
        // If OpenAL has no source left, the pool stays at its present size and falls through to
        // reusing a voice.
        if (source != 0) {
            Voice voice;
            voice.source = source;
            _voices.push_back(std::move(voice));
            return &_voices.back();
        }
    }
    if (_voices.empty())
        return nullptr;
    // With all voices busy and start serials 5, 7 and 6, the voice with serial 5 is stopped and
    // reused, even if it is paused or belongs to another owner.
    auto oldest = std::min_element(_voices.begin(), _voices.end(),
                                   [](const Voice& a, const Voice& b) { return a.started < b.started; });
    FreeVoice(*oldest);
    return &*oldest;
}

// A null owner is what marks a voice as idle; the source is kept for the next sound. Dropping the
// clip reference here lets the clip expire, so its buffer can be purged.
void AudioDevice::FreeVoice(Voice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.owner = nullptr;
    voice.clip.reset();
    voice.paused = false;
}

bool AudioDevice::PlayOneShot(const void* owner, std::shared_ptr<const AudioClip> clip, float volumeScale,
                              float ownerGain, float pitch) {
    // The buffer comes first, so a clip that can't be played doesn't cost a running sound its
    // voice.
    ALuint buffer = BufferFor(clip);
    if (buffer == 0)
        return false;
    Voice* v = TakeVoice();
    if (v == nullptr)
        return false;
    // Must be non-null for the voice to count as taken, as null means idle to TakeVoice and
    // Update.
    v->owner = owner;
    v->clip = std::move(clip);
    v->volumeScale = std::max(volumeScale, 0.0f);
    // A rising serial gives the order of starts that TakeVoice uses to find the oldest voice.
    v->started = ++_voiceSerial;
    v->paused = false;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    // One-shots don't loop, so they reach the stopped state by themselves and Update can reclaim
    // them.
    alSourcei(v->source, AL_LOOPING, AL_FALSE);
    // An owner gain of 0.5 and a scale of 0.8 play at 0.4. The scale is stored in the voice so
    // that SetOneShotMix can apply a new owner gain without losing it.
    alSourcef(v->source, AL_GAIN, AlGain(ownerGain * v->volumeScale));
    alSourcef(v->source, AL_PITCH, AlPitch(pitch));
    alSourcePlay(v->source);
    return true;
}

void AudioDevice::SetOneShotMix(const void* owner, float ownerGain, float pitch) {
    if (!Bind())
        return;
    for (Voice& v : _voices)
        if (v.owner == owner) {
            alSourcef(v.source, AL_GAIN, AlGain(ownerGain * v.volumeScale));
            alSourcef(v.source, AL_PITCH, AlPitch(pitch));
        }
}

void AudioDevice::StopOneShots(const void* owner) {
    if (!Bind())
        return;
    for (Voice& v : _voices)
        if (v.owner == owner)
            FreeVoice(v);
}

void AudioDevice::PauseOneShots(const void* owner) {
    if (!Bind())
        return;
    for (Voice& v : _voices)
        if (v.owner == owner && !v.paused) {
            alSourcePause(v.source);
            // Update passes over voices with this flag, so they keep their source and clip until
            // they are resumed, stopped or taken over.
            v.paused = true;
        }
}

void AudioDevice::ResumeOneShots(const void* owner) {
    if (!Bind())
        return;
    // The flag matters: alSourcePlay continues a paused source but restarts one that is already
    // playing from the beginning.
    for (Voice& v : _voices)
        if (v.owner == owner && v.paused) {
            alSourcePlay(v.source);
            v.paused = false;
        }
}

int AudioDevice::ActiveOneShots(const void* owner) {
    if (!Bind())
        return 0;
    int n = 0;
    for (Voice& v : _voices) {
        if (v.owner != owner)
            continue;
        // OpenAL is asked for the state because a finished voice keeps its owner until the next
        // Update. Paused sounds count as active.
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED)
            ++n;
    }
    return n;
}

void AudioDevice::SetMasterVolume(float volume) {
    // Remembered even when sound is off; with a context it acts on the listener and so scales
    // every source at once.
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (Bind())
        alListenerf(AL_GAIN, _masterVolume);
}

void AudioDevice::Update(float realSeconds) {
    if (!Bind())
        return;
    for (Voice& v : _voices) {
        if (v.owner == nullptr || v.paused)
            continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // Freeing finished voices before the purge detaches their buffers and releases their
        // clips, so a clip nobody else holds loses its buffer in the same call.
        if (state == AL_STOPPED)
            FreeVoice(v);
    }
    PurgeBuffers();
    if (_virtual)
        MixVirtual(realSeconds);
}

void AudioDevice::PurgeBuffers() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        // An older error left unread would look like a failed deletion and keep the entry for no
        // reason.
        alGetError();
        alDeleteBuffers(1, &it->second.buffer);
        // Still attached somewhere (a source not yet detached): try again next frame.
        if (alGetError() != AL_NO_ERROR)
            ++it;
        else
            it = _buffers.erase(it);
    }
}

// Seconds on the output's own clock, or -1 where the device offers none. The virtual clock
// advances only by rendered frames: 24000 frames at 48000 Hz make 0.5.
double AudioDevice::ClockSeconds() {
    if (_virtual)
        return static_cast<double>(_virtualFrames) / _virtualRate;
    if (_device == nullptr || !alcIsExtensionPresent(_device, "ALC_SOFT_device_clock"))
        return -1.0;
    auto getInteger64 = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(_device, "alcGetInteger64vSOFT"));
    if (getInteger64 == nullptr)
        return -1.0;
    ALCint64SOFT nanoseconds = -1;
    getInteger64(_device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return nanoseconds < 0 ? -1.0 : static_cast<double>(nanoseconds) * 1e-9;
}

void AudioDevice::MixVirtual(float realSeconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (_render == nullptr || !(realSeconds > 0.0f))
        return;
    // The fraction of a frame is carried over so the clock doesn't drift. At 44100 Hz, 0.125 s is
    // 5512.5 frames: the first call renders 5512 and carries 0.5, the second renders 5513.
    double wanted = static_cast<double>(realSeconds) * _virtualRate + _virtualCarry;
    auto frames = static_cast<int64_t>(std::floor(wanted));
    _virtualCarry = wanted - static_cast<double>(frames);
    while (frames > 0) {
        // Long steps are rendered in pieces that fit the scratch buffer: 5512 frames take five
        // chunks of 1024 and one of 392.
        int n = static_cast<int>(std::min<int64_t>(frames, MIX_CHUNK_FRAMES));
        _render(_device, _mixScratch.data(), n);
        for (int i = 0; i < n * VIRTUAL_CHANNELS; ++i) {
            // Keeps the loudest absolute sample across both channels and across calls; the mixed
            // samples themselves are overwritten by the next chunk.
            _virtualPeak = std::max(_virtualPeak, std::abs(_mixScratch[i]));
        }
        frames -= n;
        _virtualFrames += n;
    }
}

} // namespace engine
