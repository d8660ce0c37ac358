/*
 * Speaks text through espeak-ng and returns it as float samples at the caller's rate. Speak hands
 * its own buffer to the library, Collect fills it block by block, and Speak then trims and
 * resamples the result. The library's state is global to the process, so pitch, range and speed
 * are set again on every call.
 */
#include "SpeechRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <espeak-ng/speak_lib.h>

namespace tools {

namespace {

int Collect(short* samples, int count, espeak_EVENT* events) {
    // The library signals the end of synthesis with null samples; returning 0 lets it carry on.
    if (samples == nullptr || events == nullptr)
        return 0;
    auto* out = static_cast<std::vector<short>*>(events->user_data);
    out->insert(out->end(), samples, samples + count);
    return 0;
}

} // namespace

SpeechRenderer::SpeechRenderer(int sampleRate) : _sampleRate(sampleRate) {
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0)
        return;
    espeak_SetSynthCallback(Collect);
    if (espeak_SetVoiceByName("en") != EE_OK)
        return;
    // Set only once the voice is selected, since IsReady and the destructor both go by it.
    _nativeRate = rate;
}

SpeechRenderer::~SpeechRenderer() {
    if (_nativeRate > 0)
        espeak_Terminate();
}

std::vector<float> SpeechRenderer::Speak(const std::string& text, int pitch, int wordsPerMinute) {
    std::vector<short> native;
    espeak_SetParameter(espeakPITCH, pitch, 0);
    espeak_SetParameter(espeakRANGE, 60, 0);
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &native);
    espeak_Synchronize();
    // Trim the leading and trailing silence so the syllable lands on its beat.
    size_t first = 0, last = native.size();
    // Samples quieter than 300 of 32768, about one percent, count as silence.
    while (first < last && std::abs(native[first]) < 300)
        ++first;
    while (last > first && std::abs(native[last - 1]) < 300)
        --last;
    if (last <= first)
        return {};
    // Linear interpolation: from 22050 to 44100 the step is 0.5, so output frame 3 is the average
    // of native samples 1 and 2 after the trimmed start.
    double step = static_cast<double>(_nativeRate) / _sampleRate;
    size_t frames = static_cast<size_t>(static_cast<double>(last - first) / step);
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        double at = static_cast<double>(first) + static_cast<double>(i) * step;
        size_t a = static_cast<size_t>(at);
        size_t b = std::min(a + 1, last - 1);
        double t = at - static_cast<double>(a);
        out[i] = static_cast<float>(((1.0 - t) * native[a] + t * native[b]) / 32768.0);
    }
    return out;
}

} // namespace tools
