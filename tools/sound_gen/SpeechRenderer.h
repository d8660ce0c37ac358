#pragma once
// Speaks short syllables with espeak-ng for the characters' voices.

#include <string>
#include <vector>

namespace tools {

/// espeak-ng in synchronous mode; samples come back resampled to the caller's rate.
class SpeechRenderer {
public:
    explicit SpeechRenderer(int sampleRate);
    ~SpeechRenderer();
    SpeechRenderer(const SpeechRenderer&) = delete;
    SpeechRenderer& operator=(const SpeechRenderer&) = delete;

    bool IsReady() const { return _nativeRate > 0; }
    /// Mono samples of `text` spoken at `pitch` (0..99) and `wordsPerMinute`, silence trimmed.
    std::vector<float> Speak(const std::string& text, int pitch, int wordsPerMinute);

private:
    int _sampleRate;
    int _nativeRate = 0;
};

} // namespace tools
