#pragma once
// A small player that addresses sounds by name: one-shots on one shared source, loops each on
// a source of its own that can be paused, resumed, stopped or re-levelled by the same name.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class GameObject;
} // namespace engine

namespace game {

/// Used through its static members only. The host object "AudioControl" (persistent, with the
/// one-shot source on its child "MainAudio") is made on first use in each runtime, so every
/// runtime (every test) has its own player. Clips are the resources "Sound/" + name, loaded
/// once and cached by name, a missing one included (it stays silent and is not retried).
/// Loop sources are recycled: an entry stopped to `Idle` is reused by the next PlayLoop, so
/// the number of sources is the largest number of loops ever active at once. Names compare
/// exactly. Main thread only.
class AudioControl : public engine::Component {
public:
    static constexpr const char* AUDIO_SOURCE_PATH = "Sound/";

    enum class State : int32_t { Idle = 0, Playing = 1, Pause = 2, Stop = 3 };

    /// One looping source.
    struct AudioData {
        std::string name;
        engine::GameObject* go = nullptr;
        engine::AudioSource* audioSource = nullptr;
        std::shared_ptr<const engine::AudioClip> clip;
        State state = State::Idle;
        float volume = 1.0f;
    };

    /// Plays the clip once on the shared source at `volume`, overlapping what sounds; each
    /// one-shot keeps its own volume. Nothing while IsMuteSfx().
    static void PlaySfx(const std::string& sfxName, float volume = 1.0f);
    /// Starts a loop unless one of that name is playing or paused (then nothing changes).
    static void PlayLoop(const std::string& name, float volume = 1.0f);
    static void Pause(const std::string& name);
    static void Resume(const std::string& name);
    /// Stops the loop and frees its entry for reuse.
    static void Stop(const std::string& name);
    /// Stops every loop that is sounding; paused loops stay paused.
    static void StopAll();
    static void SetVolume(const std::string& name, float volume);
    /// A loop of that name is playing or paused.
    static bool IsPlaying(const std::string& name);
    static bool IsPaused(const std::string& name);
    /// An entry of that name exists and is idle; false for a name never played.
    static bool IsStopped(const std::string& name);
    static bool IsMuteSfx();
    static void SetMuteSfx(bool mute);

    /// The current runtime's player, made on first use.
    static AudioControl& Player();
    engine::AudioSource* MainSource() const { return _mainSource; }
    const std::vector<AudioData>& AllSource() const { return _allSource; }

private:
    static AudioData* Find(const std::string& name);
    std::shared_ptr<const engine::AudioClip> GetClip(const std::string& name);
    static void PlayAudio(AudioData& data);

    engine::AudioSource* _mainSource = nullptr;
    std::vector<AudioData> _allSource;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> _cacheClips;
    bool _isMuteSfx = false;
};

} // namespace game
