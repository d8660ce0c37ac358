/*
 * Plays sounds by name through one player per runtime, which the first public static call builds
 * by way of Player(). One-shots share the main source, while each loop occupies an entry of
 * _allSource. An entry's state tells whether it is active (Playing or Pause) or free for the next
 * PlayLoop (Idle). Both paths get their clips from GetClip's cache.
 */
#include "game/audio/AudioControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/RuntimeInstance.h"

namespace game {

AudioControl& AudioControl::Player() {
    if (AudioControl* live = RuntimeInstance<AudioControl>::Get())
        return *live;
    engine::Runtime* runtime = engine::Runtime::Current();
    engine::World& world = runtime->GetWorld();
    engine::GameObject* host = world.CreateGameObject("AudioControl");
    // Without this the host, and the loop sources parented to it, would be destroyed with the
    // scene on a scene change.
    runtime->Scenes().DontDestroyOnLoad(host);
    auto* player = host->AddComponent<AudioControl>();
    engine::GameObject* main = world.CreateGameObject("MainAudio");
    main->GetTransform().SetParent(&host->GetTransform(), false);
    player->_mainSource = main->AddComponent<engine::AudioSource>();
    player->_mainSource->SetPlayOnAwake(false);
    // Registered once the main source is set, so later calls find a player that is ready to play.
    RuntimeInstance<AudioControl>::Set(player);
    return *player;
}

std::shared_ptr<const engine::AudioClip> AudioControl::GetClip(const std::string& name) {
    auto cached = _cacheClips.find(name);
    if (cached != _cacheClips.end())
        return cached->second;
    auto clip = GetRuntime().GetResources().Load<engine::AudioClip>(AUDIO_SOURCE_PATH + name);
    _cacheClips.emplace(name, clip); // a missing clip is remembered too: it is not retried
    return clip;
}

// A stopped entry keeps its name until it is reused, so two entries can share one. The first match
// is still the right one, because PlayLoop takes the first idle entry: with "x" and "y" both idle
// in entries 0 and 1, PlayLoop("y") renames entry 0, which is found before the stale entry 1. The
// pointer is valid only until _allSource grows.
AudioControl::AudioData* AudioControl::Find(const std::string& name) {
    for (AudioData& data : Player()._allSource)
        if (data.name == name)
            return &data;
    return nullptr;
}

void AudioControl::PlaySfx(const std::string& sfxName, float volume) {
    AudioControl& player = Player();
    // Checked before GetClip, so a muted effect does not even load its clip.
    if (player._isMuteSfx)
        return;
    auto clip = player.GetClip(sfxName);
    // The volume travels with the one-shot rather than the shared source, so a second effect
    // does not turn down (or up) the ones still sounding.
    player._mainSource->SetVolume(1.0f);
    player._mainSource->PlayOneShot(std::move(clip), volume);
}

void AudioControl::PlayAudio(AudioData& data) {
    data.audioSource->SetClip(data.clip);
    // A reused source still has the previous loop's volume, so it is set before Play.
    data.audioSource->SetVolume(data.volume);
    data.audioSource->SetLoop(true);
    data.state = State::Playing;
    data.audioSource->Play();
}

void AudioControl::PlayLoop(const std::string& name, float volume) {
    if (IsPlaying(name))
        return;
    engine::Log::Info("playing: " + name);
    AudioControl& player = Player();
    AudioData* entry = nullptr;
    // A paused loop still owns its entry: with entries Playing, Pause and Idle the third is taken,
    // and with no idle one a new entry is added.
    for (AudioData& data : player._allSource)
        if (data.state == State::Idle) {
            entry = &data;
            break;
        }
    if (entry == nullptr) {
        AudioData created;
        created.go = player.GetWorld().CreateGameObject("Audio_" + name);
        created.go->GetTransform().SetParent(&player.GetTransform(), false);
        created.audioSource = created.go->AddComponent<engine::AudioSource>();
        created.audioSource->SetPlayOnAwake(false);
        player._allSource.push_back(std::move(created));
        // Taken after push_back, which may move the elements and leave earlier pointers into the
        // vector dangling.
        entry = &player._allSource.back();
    }
    entry->name = name;
    entry->go->SetName("Audio_" + name);
    entry->volume = volume;
    entry->clip = player.GetClip(name);
    PlayAudio(*entry);
}

void AudioControl::Pause(const std::string& name) {
    if (AudioData* data = Find(name)) {
        data->audioSource->Pause();
        data->state = State::Pause;
    }
}

void AudioControl::Resume(const std::string& name) {
    if (AudioData* data = Find(name)) {
        data->audioSource->UnPause();
        data->state = State::Playing;
    }
}

void AudioControl::Stop(const std::string& name) {
    if (AudioData* data = Find(name)) {
        data->audioSource->Stop();
        data->state = State::Idle;
    }
}

void AudioControl::StopAll() {
    for (AudioData& data : Player()._allSource)
        if (data.state == State::Playing) {
            data.audioSource->Stop();
            data.state = State::Idle;
        }
}

void AudioControl::SetVolume(const std::string& name, float volume) {
    if (AudioData* data = Find(name)) {
        // Source and entry are written together so that AllSource() reports the level in use; the
        // next PlayLoop on this entry replaces both.
        data->audioSource->SetVolume(volume);
        data->volume = volume;
    }
}

bool AudioControl::IsPlaying(const std::string& name) {
    AudioData* data = Find(name);
    // A paused loop counts as playing, so PlayLoop on its name does nothing and Resume is the way
    // to continue it.
    return data != nullptr && data->state != State::Idle;
}

bool AudioControl::IsPaused(const std::string& name) {
    AudioData* data = Find(name);
    return data != nullptr && data->state == State::Pause;
}

bool AudioControl::IsStopped(const std::string& name) {
    AudioData* data = Find(name);
    return data != nullptr && data->state == State::Idle;
}

bool AudioControl::IsMuteSfx() { return Player()._isMuteSfx; }

// Only later PlaySfx calls look at the flag: effects already sounding play out, and loops ignore
// it.
void AudioControl::SetMuteSfx(bool mute) { Player()._isMuteSfx = mute; }

} // namespace game
