#pragma once
// Renders timed note events with FluidSynth and a General MIDI sound font.

#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace tools {

/// One note: MIDI channel (9 = drums), key, velocity, start and length in sample frames.
struct NoteEvent {
    int channel = 0;
    int key = 60;
    int velocity = 100;
    long start = 0;
    long length = 0;
};

/// A synthesiser with the sound font loaded once; each Render starts from silence. Reverb and
/// chorus are off so a loop's length is exactly what was asked for.
class FluidRenderer {
public:
    FluidRenderer(const std::string& soundFont, int sampleRate);
    ~FluidRenderer();
    FluidRenderer(const FluidRenderer&) = delete;
    FluidRenderer& operator=(const FluidRenderer&) = delete;

    bool IsReady() const { return _fontId >= 0; }
    /// Sets the instrument of a channel before a render (General MIDI program 0..127).
    void SetProgram(int channel, int program);
    /// Mono samples of `frames` frames. With `loop` set the notes are played twice in a row and
    /// the second pass is kept, so the release of the last notes rings into the clip's start
    /// exactly as it does when the clip repeats.
    std::vector<float> Render(std::vector<NoteEvent> notes, long frames, bool loop);

private:
    _fluid_hashtable_t* _settings = nullptr;
    _fluid_synth_t* _synth = nullptr;
    int _fontId = -1;
};

} // namespace tools
