// sound_gen: renders every clip of the game into <out>/ as OGG Vorbis files.
//   sound_gen <CharacterPatterns.txt> <sound font .sf2> <out folder>
// Effects are synthesised, jingles and character loops played by FluidSynth from the note
// patterns of the text file, the characters' voices spoken by espeak-ng.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EffectSynth.h"
#include "FluidRenderer.h"
#include "SpeechRenderer.h"
#include "engine/audio/SoundFileWriter.h"

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr int DRUMS = 9;
constexpr int KICK = 36, SNARE = 38, CLOSED_HAT = 42, LOW_TOM = 41, CRASH = 49;
// Peaks of the clips that sound under everything else for long stretches: the music loops
// (up to three at once), the running steps and the boss fight's drums.
constexpr float CHARACTER_LOOP_PEAK = 0.33f;
constexpr float RUN_STEP_PEAK = 0.35f;
constexpr float BOSS_LOOP_PEAK = 0.45f;

struct Character {
    std::string name;
    int lead = 0, bass = 33, root = 60, voicePitch = 50;
    std::string melody, syllables;
};

struct Patterns {
    int tempo = 120;
    int loopBeats = 8;
    std::map<std::string, std::vector<int>> progression, scale;
    std::map<std::string, std::vector<std::string>> drums;
    int horrorLead = 19;
    std::vector<Character> characters;
    std::vector<std::pair<std::string, std::string>> jingles; // name, "program note:len ..."
    std::vector<std::string> bossLoop;
};

bool ReadPatterns(const std::string& path, Patterns& p) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "tempo")
            words >> p.tempo;
        else if (kind == "loopbeats")
            words >> p.loopBeats;
        else if (kind == "horrorlead")
            words >> p.horrorLead;
        else if (kind == "progression" || kind == "scale") {
            std::string mood;
            words >> mood;
            auto& list = (kind == "scale" ? p.scale : p.progression)[mood];
            for (int v; words >> v;)
                list.push_back(v);
        } else if (kind == "drums") {
            std::string mood, row;
            words >> mood;
            while (words >> row)
                p.drums[mood].push_back(row);
        } else if (kind == "character") {
            Character c;
            words >> c.name >> c.lead >> c.bass >> c.root >> c.melody >> c.syllables >> c.voicePitch;
            p.characters.push_back(c);
        } else if (kind == "jingle") {
            std::string name, rest;
            words >> name;
            std::getline(words, rest);
            p.jingles.emplace_back(name, rest);
        } else if (kind == "bossloop") {
            for (std::string row; words >> row;)
                p.bossLoop.push_back(row);
        } else {
            std::cerr << "sound_gen: unknown line '" << line << "'\n";
            return false;
        }
    }
    return true;
}

// Scales the clip so its loudest sample sits at `peak`: every clip leaves headroom and none
// is clipped whatever the sound font's level.
void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float v : samples)
        loudest = std::max(loudest, std::fabs(v));
    if (loudest <= 0.0f)
        return;
    for (float& v : samples)
        v *= peak / loudest;
}

// A few milliseconds of fade at both ends of a one-shot so it starts and stops without a click.
void SoftEdges(std::vector<float>& samples) {
    size_t edge = std::min(samples.size() / 4, static_cast<size_t>(SAMPLE_RATE * 0.004));
    for (size_t i = 0; i < edge; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(edge);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

bool Write(const std::filesystem::path& file, const std::vector<float>& samples) {
    std::filesystem::create_directories(file.parent_path());
    return engine::WriteSoundFile(file.string(), samples, 1, SAMPLE_RATE, engine::SoundFileFormat::OggVorbis);
}

// Drum hits from rows of one character per eighth note: x = hit, o = soft hit.
void AddDrumRows(std::vector<tools::NoteEvent>& notes, const std::vector<std::string>& rows,
                 const std::vector<int>& keys, long eighth) {
    for (size_t r = 0; r < rows.size() && r < keys.size(); ++r)
        for (size_t s = 0; s < rows[r].size(); ++s)
            if (rows[r][s] == 'x' || rows[r][s] == 'o')
                notes.push_back({DRUMS, keys[r], rows[r][s] == 'x' ? 110 : 60, static_cast<long>(s) * eighth, eighth});
}

std::vector<float> CharacterLoop(tools::FluidRenderer& fluid, tools::SpeechRenderer& speech, const Patterns& p,
                                 const Character& c, const std::string& mood, int index) {
    long eighth = SAMPLE_RATE * 60L / p.tempo / 2;
    long frames = eighth * 2 * p.loopBeats;
    const std::vector<int>& scale = p.scale.at(mood);
    const std::vector<int>& progression = p.progression.at(mood);
    int root = c.root + progression[static_cast<size_t>(index) % progression.size()];
    bool horror = mood == "horror";
    fluid.SetProgram(0, horror ? p.horrorLead : c.lead);
    fluid.SetProgram(1, c.bass);
    std::vector<tools::NoteEvent> notes;
    AddDrumRows(notes, p.drums.at(mood), {KICK, SNARE, CLOSED_HAT}, eighth);
    // Bass: the root on every beat, the fifth on the off-beat of every second beat.
    for (int beat = 0; beat < p.loopBeats; ++beat) {
        notes.push_back({1, root - 24, 100, beat * 2 * eighth, eighth * 2 - eighth / 4});
        if (beat % 2 == 1 && !horror)
            notes.push_back({1, root - 24 + 7, 90, (beat * 2 + 1) * eighth, eighth - eighth / 4});
    }
    // Melody: scale degrees, one per eighth; a degree holds until the next note or rest.
    for (size_t s = 0; s < c.melody.size(); ++s) {
        char d = c.melody[s];
        if (d < '0' || d > '7')
            continue;
        size_t end = s + 1;
        while (end < c.melody.size() && c.melody[end] == '.' && end - s < 2)
            ++end;
        int degree = d - '0';
        int key = root + (degree == 7 ? 12 : scale[static_cast<size_t>(degree)]) + (horror ? -12 : 0);
        notes.push_back({0, key, 96, static_cast<long>(s) * eighth, static_cast<long>(end - s) * eighth - eighth / 8});
    }
    std::vector<float> mix = fluid.Render(notes, frames, true);
    // The voice: the character's syllables on beats 1 and 5, lower and slower in the horror theme.
    if (speech.IsReady()) {
        std::vector<float> voice = speech.Speak(c.syllables, horror ? std::max(0, c.voicePitch - 40) : c.voicePitch,
                                                horror ? 110 : 170);
        float loudest = 0.0f;
        for (float v : voice)
            loudest = std::max(loudest, std::fabs(v));
        float mixPeak = 0.0f;
        for (float v : mix)
            mixPeak = std::max(mixPeak, std::fabs(v));
        float gain = loudest > 0.0f ? 0.9f * std::max(mixPeak, 0.05f) / loudest : 0.0f;
        for (long at : {0L, 8 * eighth + (horror ? 4 * eighth : 0)})
            for (size_t i = 0; i < voice.size() && at + static_cast<long>(i) < frames; ++i)
                mix[static_cast<size_t>(at) + i] += gain * voice[i];
    }
    // A level stacks its theme and every gate passed (with the same beat at the same moment),
    // the running steps and the effects: each loop keeps to about a third of full scale so
    // that three of them and the steps still sum below it.
    Normalise(mix, CHARACTER_LOOP_PEAK);
    return mix;
}

std::vector<float> Jingle(tools::FluidRenderer& fluid, const Patterns& p, const std::string& text) {
    long eighth = SAMPLE_RATE * 60L / p.tempo / 2;
    std::istringstream words(text);
    int program = 0;
    words >> program;
    fluid.SetProgram(0, program);
    std::vector<tools::NoteEvent> notes;
    long at = 0;
    for (std::string step; words >> step;) {
        size_t colon = step.find(':');
        int length = std::stoi(step.substr(colon + 1));
        if (step[0] != 'r')
            notes.push_back({0, std::stoi(step.substr(0, colon)), 110, at, length * eighth - eighth / 8});
        at += length * eighth;
    }
    // Half a second more for the last note's release.
    std::vector<float> out = fluid.Render(notes, at + SAMPLE_RATE / 2, false);
    Normalise(out, 0.8f);
    SoftEdges(out);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: sound_gen <patterns.txt> <soundfont.sf2> <out folder>\n";
        return 2;
    }
    Patterns patterns;
    if (!ReadPatterns(argv[1], patterns)) {
        std::cerr << "sound_gen: cannot read the patterns in " << argv[1] << "\n";
        return 1;
    }
    tools::FluidRenderer fluid(argv[2], SAMPLE_RATE);
    if (!fluid.IsReady()) {
        std::cerr << "sound_gen: cannot load the sound font " << argv[2] << "\n";
        return 1;
    }
    tools::SpeechRenderer speech(SAMPLE_RATE);
    if (!speech.IsReady()) {
        std::cerr << "sound_gen: espeak-ng did not start; install espeak-ng-data\n";
        return 1;
    }
    std::filesystem::path out = argv[3];
    int written = 0;
    auto write = [&](const std::filesystem::path& file, const std::vector<float>& samples) {
        if (samples.empty() || !Write(file, samples)) {
            std::cerr << "sound_gen: could not write " << file << "\n";
            return false;
        }
        ++written;
        return true;
    };
    for (const std::string& name : tools::SynthesisedEffectNames()) {
        std::vector<float> s = tools::SynthesiseEffect(name, SAMPLE_RATE);
        Normalise(s, name == "Run" ? RUN_STEP_PEAK : 0.8f);
        SoftEdges(s);
        if (!write(out / (name + ".ogg"), s))
            return 1;
    }
    for (const auto& [name, text] : patterns.jingles)
        if (!write(out / (name + ".ogg"), Jingle(fluid, patterns, text)))
            return 1;
    {
        // The boss fight: a whole number of beats of drums, made to loop.
        long eighth = SAMPLE_RATE * 60L / patterns.tempo / 2;
        std::vector<tools::NoteEvent> notes;
        AddDrumRows(notes, patterns.bossLoop, {LOW_TOM, SNARE, CRASH}, eighth);
        long steps = patterns.bossLoop.empty() ? 16 : static_cast<long>(patterns.bossLoop[0].size());
        std::vector<float> loop = fluid.Render(notes, steps * eighth, true);
        Normalise(loop, BOSS_LOOP_PEAK);
        if (!write(out / "FightBoss.ogg", loop))
            return 1;
    }
    for (const Character& c : patterns.characters)
        for (const std::string mood : {"normal", "horror"})
            for (int i = 0; i < 3; ++i) {
                std::string file = c.name + (mood == "normal" ? "_Normal_" : "_Horror_") + std::to_string(i + 1) + ".ogg";
                if (!write(out / "Characters" / file, CharacterLoop(fluid, speech, patterns, c, mood, i)))
                    return 1;
            }
    std::cout << "sound_gen: wrote " << written << " clips into " << out.string() << "\n";
    return 0;
}
