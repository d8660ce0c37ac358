#pragma once
// The engine service that opens the sound output and keeps sources, one-shots and fades moving.

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSource;

/// Joins the frame as an EngineSystem: `rt.AddSystem(std::make_unique<AudioSystem>())`.
/// Opens the OpenAL output at construction (the default device unless told otherwise; one
/// warning and a silent output when none exists). After LateUpdate it advances volume fades;
/// at the end of the frame it frees finished one-shot voices and unused clip buffers and, on
/// a virtual output, mixes the frame's real time of sound.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(const AudioDeviceOptions& options = {});
    ~AudioSystem() override;

    AudioDevice& Device() { return *_device; }
    const std::shared_ptr<AudioDevice>& SharedDevice() const { return _device; }

    /// Gain applied to everything, [0, 1].
    void SetMasterVolume(float volume) { _device->SetMasterVolume(volume); }
    float MasterVolume() const { return _device->MasterVolume(); }

    /// Sources with a fade in progress.
    size_t ActiveFades() const;

    void OnLateFrame(Runtime& runtime) override;
    void OnFrameEnd(Runtime& runtime) override;

private:
    friend class AudioSource;
    void AddFade(AudioSource& source);

    std::shared_ptr<AudioDevice> _device;
    std::vector<Ref<AudioSource>> _fades;
};

} // namespace engine
