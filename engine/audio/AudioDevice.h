#pragma once
// One OpenAL output (a sound card, OpenAL Soft's null or wave driver, or a silent output mixed
// on the frame clock) with its clip buffers and the shared pool of overlapping one-shot voices.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <AL/alc.h>

namespace engine {

class AudioClip;

enum class AudioOutput {
    /// The named or default OpenAL device. When none opens (a server, CI without a sound
    /// card) the device logs one warning and falls back to a virtual output.
    Device,
    /// No device: OpenAL mixes into memory as frames pass, so playback advances with the
    /// frame clock rather than the wall clock. Silent; deterministic for a virtual clock.
    Virtual,
};

/// Settings fixed when the output opens.
struct AudioDeviceOptions {
    AudioOutput output = AudioOutput::Device;
    std::string deviceName;        ///< OpenAL device to open; empty for the system default
    int oneShotVoices = 32;        ///< size of the shared pool of one-shot voices
    int virtualSampleRate = 44100; ///< mixing rate of a virtual output, Hz
};

/// Owns the OpenAL device and context. Every OpenAL call of the engine goes through a bound
/// device (Bind), so several runtimes, each with its own output, can live in one process.
/// Main game thread only.
///
/// One-shot voices are shared by all sources: each is tagged with its owner (an identity key
/// that is never dereferenced) so that the owner's volume, pitch, pause and stop reach it.
/// When every voice is busy, the one started longest ago is cut and reused.
class AudioDevice {
public:
    explicit AudioDevice(const AudioDeviceOptions& options = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True while an output (real or virtual) is open; false only if even the virtual one failed.
    bool IsOpen() const { return _context != nullptr; }
    /// True when mixing into memory on the frame clock (asked for, or the fallback).
    bool IsVirtual() const { return _virtual; }
    /// OpenAL's name of the open device ("virtual" for a virtual output).
    const std::string& Name() const { return _name; }

    /// Makes this output's context current for the OpenAL calls that follow; false when closed.
    bool Bind();

    /// A new 2D source (relative to the fixed listener, no distance attenuation); 0 when
    /// OpenAL has none left (logged once per output).
    unsigned CreateSource();
    void DeleteSource(unsigned source);
    /// Sources made by CreateSource and not yet deleted.
    int SourceCount() const { return _sourceCount; }

    /// The buffer holding `clip`, uploaded on first use and kept while the clip lives;
    /// 0 for a null or empty clip. Allocates on first use; O(1) after.
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    /// Buffers currently uploaded.
    size_t BufferCount() const { return _buffers.size(); }

    /// Starts `clip` once on a pooled voice at gain `ownerGain * volumeScale`. Returns false
    /// for a null or empty clip or a closed output.
    bool PlayOneShot(const void* owner, std::shared_ptr<const AudioClip> clip, float volumeScale,
                     float ownerGain, float pitch);
    /// Applies the owner's current gain (volume, 0 when muted) and pitch to its voices.
    void SetOneShotMix(const void* owner, float ownerGain, float pitch);
    void StopOneShots(const void* owner);
    void PauseOneShots(const void* owner);
    void ResumeOneShots(const void* owner);
    /// Voices of `owner` still sounding or paused.
    int ActiveOneShots(const void* owner);

    /// Gain applied to everything this output plays, [0, 1].
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }

    /// Frees finished one-shot voices and the buffers of clips nobody holds any more, then, on a
    /// virtual output, mixes `realSeconds` of sound. Called once per frame.
    void Update(float realSeconds);

    /// Largest absolute sample mixed by a virtual output since the last reset, in [0, 1];
    /// always 0 on a real device (its sound leaves the process).
    float VirtualPeak() const { return _virtualPeak; }
    void ResetVirtualPeak() { _virtualPeak = 0.0f; }
    /// Sample frames a virtual output has mixed since it opened.
    int64_t VirtualFramesMixed() const { return _virtualFrames; }
    int VirtualSampleRate() const { return _virtualRate; }
    /// Seconds of sound the output has mixed since it opened: the frames mixed by a virtual
    /// output, OpenAL Soft's device clock for a device (with the wave driver, the position in
    /// the file being written, so a recording can be lined up with the frames that made it);
    /// negative when the device keeps no clock.
    double ClockSeconds();

private:
    struct Voice {
        unsigned source = 0;
        const void* owner = nullptr; // null: free
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        uint64_t started = 0;
        bool paused = false;
    };
    struct BufferEntry {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };
    using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);

    bool OpenDevice(const std::string& name);
    unsigned GenSource();
    bool OpenVirtual(int sampleRate);
    void ConfigureListener();
    Voice* TakeVoice();
    void FreeVoice(Voice& voice);
    void PurgeBuffers();
    void MixVirtual(float realSeconds);

    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    bool _virtual = false;
    std::string _name;
    int _maxVoices = 32;
    std::vector<Voice> _voices;
    uint64_t _voiceSerial = 0;
    // Keyed by the clip's address; the weak pointer tells a live clip from a later one that
    // happens to reuse a freed address.
    std::unordered_map<const AudioClip*, BufferEntry> _buffers;
    int _sourceCount = 0;
    bool _sourceLimitLogged = false;
    float _masterVolume = 1.0f;
    RenderFn _render = nullptr;
    int _virtualRate = 44100;
    double _virtualCarry = 0.0;
    int64_t _virtualFrames = 0;
    float _virtualPeak = 0.0f;
    std::vector<float> _mixScratch; // float output: no dither, so silence is exactly 0
};

} // namespace engine
