/*
 * Turns note events into mono samples by stepping a FluidSynth synthesiser from one note edge to
 * the next and writing the audio between them. The constructor builds the synthesiser and loads
 * the font, SetProgram chooses instruments, and Render then plays the notes on that same
 * synthesiser, so programs stay set between renders. Callers check IsReady first, because the
 * other methods use the synthesiser without testing it.
 */
#include "FluidRenderer.h"

#include <algorithm>
#include <fluidsynth.h>

namespace tools {

FluidRenderer::FluidRenderer(const std::string& soundFont, int sampleRate) {
    _settings = new_fluid_settings();
    fluid_settings_setnum(_settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(_settings, "synth.reverb.active", 0);
    fluid_settings_setint(_settings, "synth.chorus.active", 0);
    fluid_settings_setnum(_settings, "synth.gain", 0.4);
    // The synthesiser takes its sample rate from the settings when it is created, so they are
    // filled in first. If creation or font loading fails, _fontId is -1 and IsReady reports false.
    _synth = new_fluid_synth(_settings);
    if (_synth != nullptr)
        _fontId = fluid_synth_sfload(_synth, soundFont.c_str(), 1);
}

FluidRenderer::~FluidRenderer() {
    // The synthesiser goes first because it still refers to the settings.
    if (_synth != nullptr)
        delete_fluid_synth(_synth);
    if (_settings != nullptr)
        delete_fluid_settings(_settings);
}

void FluidRenderer::SetProgram(int channel, int program) {
    fluid_synth_program_change(_synth, channel, program);
}

std::vector<float> FluidRenderer::Render(std::vector<NoteEvent> notes, long frames, bool loop) {
    // A note-on and a note-off per note, applied in time order between rendered blocks.
    struct Edge {
        long at;
        bool on;
        const NoteEvent* note;
    };
    // With 1000 frames, a note at 900 of length 200 gets a copy at 1900. The first one's note-off
    // falls at 1100, so its tail sounds in frames 1000 to 1099, which become the start of the kept
    // pass.
    if (loop) {
        size_t count = notes.size();
        for (size_t i = 0; i < count; ++i) {
            NoteEvent again = notes[i];
            again.start += frames;
            notes.push_back(again);
        }
    }
    // Edges point into notes, so the vector must not grow from here on.
    std::vector<Edge> edges;
    for (const NoteEvent& n : notes) {
        edges.push_back({n.start, true, &n});
        edges.push_back({n.start + n.length, false, &n});
    }
    // Offs before ons at the same instant, so a repeated key restarts cleanly.
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& a, const Edge& b) { return a.at != b.at ? a.at < b.at : (!a.on && b.on); });
    long total = loop ? frames * 2 : frames;
    std::vector<float> left(static_cast<size_t>(total)), right(static_cast<size_t>(total));
    long done = 0;
    size_t next = 0;
    while (done < total) {
        while (next < edges.size() && edges[next].at <= done) {
            const Edge& e = edges[next++];
            if (e.on)
                fluid_synth_noteon(_synth, e.note->channel, e.note->key, e.note->velocity);
            else
                fluid_synth_noteoff(_synth, e.note->channel, e.note->key);
        }
        // Each block stops at the next edge or at the end, which makes note timing exact to the
        // frame.
        long until = next < edges.size() ? std::min(total, edges[next].at) : total;
        if (until <= done)
            until = done + 1;
        fluid_synth_write_float(_synth, static_cast<int>(until - done), left.data(), static_cast<int>(done), 1,
                                right.data(), static_cast<int>(done), 1);
        done = until;
    }
    // Notes whose note-off lies at or past the end are still sounding here and would leak into the
    // next render.
    for (int channel = 0; channel < 16; ++channel)
        fluid_synth_all_sounds_off(_synth, channel);
    long from = loop ? frames : 0;
    std::vector<float> mono(static_cast<size_t>(frames));
    for (long i = 0; i < frames; ++i)
        mono[static_cast<size_t>(i)] = 0.5f * (left[static_cast<size_t>(from + i)] + right[static_cast<size_t>(from + i)]);
    return mono;
}

} // namespace tools
