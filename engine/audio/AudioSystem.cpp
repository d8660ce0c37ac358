/*
 * Owns the shared output and a list of sources with a running fade. A source joins the list when
 * its fade starts; the late frame step advances the fades and drops finished ones. The frame end
 * step then passes unscaled time to the device, so a paused game still has its sound updated.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(const AudioDeviceOptions& options)
    : _device(std::make_shared<AudioDevice>(options)) {}

AudioSystem::~AudioSystem() = default;

size_t AudioSystem::ActiveFades() const {
    return static_cast<size_t>(std::count_if(_fades.begin(), _fades.end(),
                                             [](const Ref<AudioSource>& s) { return s && s->IsFading(); }));
}

// One entry per source: a duplicate would advance the same fade twice a frame, at double speed.
void AudioSystem::AddFade(AudioSource& source) {
    for (auto& s : _fades)
        if (s == &source)
            return;
    _fades.emplace_back(&source);
}

void AudioSystem::OnLateFrame(Runtime& runtime) {
    const Time& time = runtime.GetTime();
    float gameDt = time.DeltaTime();
    float realDt = time.UnscaledDeltaTime();
    // Fades run no callbacks, so nothing can add to the list during the walk.
    for (auto& s : _fades)
        if (s && s->IsFading() && !s->AdvanceFade(gameDt, realDt))
            s->_fading = false;
    std::erase_if(_fades, [](const Ref<AudioSource>& s) { return !s || !s->IsFading(); });
}

void AudioSystem::OnFrameEnd(Runtime& runtime) {
    _device->Update(runtime.GetTime().UnscaledDeltaTime());
}

} // namespace engine
