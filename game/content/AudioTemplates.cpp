/*
 * Builds the sound manager's object: the manager on the root and three audio sources, each on a
 * child of its own. Sources and clips are handed to the manager before the root is returned, so
 * whoever spawns the template gets it already wired.
 */
#include "game/content/AudioTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/audio/SoundVibrationManager.h"

namespace game {

namespace {

engine::AudioSource* SourceChild(engine::World& world, engine::GameObject& parent, const char* name) {
    engine::GameObject* child = world.CreateGameObject(name);
    child->GetTransform().SetParent(&parent.GetTransform(), false);
    auto* source = child->AddComponent<engine::AudioSource>();
    // Keeps the source quiet when it is spawned; it sounds only once something starts it.
    source->SetPlayOnAwake(false);
    return source;
}

engine::GameObject* BuildSoundVibrationManager(engine::Runtime& runtime) {
    engine::World& world = runtime.GetWorld();
    engine::GameObject* root = world.CreateGameObject("SoundVibrationManager");
    auto* manager = root->AddComponent<SoundVibrationManager>();
    engine::AudioSource* single = SourceChild(world, *root, "SingleSoundTemplate");
    engine::AudioSource* run = SourceChild(world, *root, "RunLoop");
    engine::AudioSource* boss = SourceChild(world, *root, "BossAttackLoop");
    boss->SetLoop(true); // the fight lasts as long as it lasts; the clip is a whole number of beats
    // All three arguments have the same type, so the compiler would not notice two of them
    // swapped.
    manager->SetSources(single, run, boss);
    manager->LoadClips(runtime.GetResources());
    return root;
}

} // namespace

void RegisterAudioTemplates(engine::Resources& resources) {
    // Only the builder function is passed on here; no object is created by this call itself.
    resources.RegisterTemplate(SOUND_VIBRATION_MANAGER_TEMPLATE, BuildSoundVibrationManager);
}

} // namespace game
