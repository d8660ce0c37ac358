// The music: clip sequences that join at the next clip boundary in phase, the theme turned up
// by the run, and the "HorrorTheme" and "Finish" broadcasts reaching their listeners.

#include <string>
#include <vector>

#include "AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/audio/BopkinAudio.h"
#include "game/audio/ChangeTheme.h"
#include "game/audio/ChangeThemeCamera.h"
#include "game/audio/CharacterMusic.h"
#include "game/audio/MusicBroadcasts.h"
#include "game/audio/MusicGateAudio.h"
#include "game/audio/SoundVibrationManager.h"
#include "game/audio/ThemeMusic.h"
#include "game/core/CallbackService.h"
#include "game/core/ServicesDispatch.h"

namespace {

// Plays the crowd's theme and the gates' loops side by side and judges them by their sources'
// clip, time and volume. Tests make their objects through Make or Gate, run one frame before they
// look at clips or sources, then let time pass with Run. Volume carries the rules: a gate's
// sequence loops at 0 from the start and is only turned up once the crowd has passed, so that it
// can join in phase. Broadcasts go out by name through Raise and reach the listeners within the
// call.
class MusicTest : public audiokit::GameAudioTest {
protected:
    void SetUp() override {
        GameAudioTest::SetUp();
        game::SaveManager::PlayerProgressData().UnlockedLevel = 1; // stage 0: the first character
    }
    // Puts the component on a new object of its own. The world owns both, so the pointer is
    // borrowed and must not be used once the object is destroyed.
    template <class T>
    T* Make(const std::string& name) {
        return rt.GetWorld().CreateGameObject(name)->AddComponent<T>();
    }
    // The ID has to be set before the next frame, since the clips are read after it. The part
    // behind "MusicGate_" picks the character whose clips are loaded.
    game::MusicGateAudio* Gate(const std::string& objectID) {
        auto* gate = Make<game::MusicGateAudio>(objectID);
        gate->SetObjectID(objectID);
        return gate;
    }
    static void Raise(const char* name) { game::ServicesDispatch::Execute<game::CallbackService>(name); }
    // This is the source's volume, not the level of the output: a sequence that loops at 0 counts
    // as silent although its source is playing.
    static float Volume(game::BopkinAudio* audio) { return audio->Source()->Volume(); }
};

TEST_F(MusicTest, AGatePassedMidClipJoinsAtTheNextBoundaryInPhase) {
    auto* theme = Make<game::ThemeMusic>("Theme");
    game::MusicGateAudio* gate = Gate("MusicGate_Clank");
    rt.Frame(FRAME);
    game::BopkinAudio* themeAudio = theme->Owner().GetComponent<game::BopkinAudio>();
    ASSERT_NE(themeAudio, nullptr);
    ASSERT_EQ(gate->ClipNormal().size(), 3u);
    ASSERT_NE(gate->ClipNormal()[0], nullptr);
    float clip = gate->ClipNormal()[0]->Length();
    // The times below are laid out for a 4 s clip, so another length has to stop the test here.
    ASSERT_NEAR(clip, 4.0f, 0.01f);
    theme->Play(); // the crowd starts running
    Run(0.1f);
    EXPECT_FLOAT_EQ(Volume(themeAudio), 1.0f);
    EXPECT_FLOAT_EQ(Volume(gate->Audio()), 0.0f);

    Run(1.4f);
    gate->OnCrowdPassed(); // 1.5 s into the first clip
    // With a 4 s clip this checks at 2.0, 2.5, 3.0 and 3.5 s. The next step would land on the
    // boundary itself, where the gate may already be turning up, so the 0.05 s margin ends the
    // loop before it.
    for (float t = 1.5f; t + 0.5f < clip - 0.05f; t += 0.5f) {
        Run(0.5f);
        EXPECT_FLOAT_EQ(Volume(gate->Audio()), 0.0f) << "never mid-clip, at " << t + 0.5f << " s";
    }
    Run(0.7f); // 4.2 s: past the boundary and the 0.01 s turn-up
    EXPECT_FLOAT_EQ(Volume(gate->Audio()), 1.0f);
    EXPECT_EQ(gate->Audio()->Source()->Clip(), gate->ClipNormal()[1]) << "heard from the start of its next clip";
    EXPECT_NEAR(gate->Audio()->Source()->Time(), themeAudio->Source()->Time(), 1e-3f) << "in phase with the theme";
    // At 4.2 s the second clip has run for about 0.2 s. A gate that had started its clip at the
    // moment of passing would be far from this.
    EXPECT_LT(gate->Audio()->Source()->Time(), 0.25f);
}

TEST_F(MusicTest, WithMusicOffTheThemeAndAPassedGateStaySilent) {
    game::SaveManager::PlayerSettingData().IsMusicOn = false;
    auto* theme = Make<game::ThemeMusic>("Theme");
    game::MusicGateAudio* gate = Gate("MusicGate_Bopper");
    rt.Frame(FRAME);
    theme->Play();
    gate->OnCrowdPassed();
    // Switching the music on after both calls shows that the setting counts at the moment of
    // playing and passing and is not looked at again at the boundary.
    game::SaveManager::PlayerSettingData().IsMusicOn = true; // too late for this level
    // 4.5 s goes beyond the first 4 s boundary, where a passed gate would otherwise be turned up.
    Run(4.5f);
    EXPECT_FLOAT_EQ(Volume(theme->Owner().GetComponent<game::BopkinAudio>()), 0.0f);
    EXPECT_FLOAT_EQ(Volume(gate->Audio()), 0.0f);
    EXPECT_TRUE(gate->Audio()->Source()->IsPlaying()) << "looping silently all the same";
}

TEST_F(MusicTest, HorrorThemeReachesEveryListenerInRegistrationOrder) {
    std::vector<std::string> order;
    auto* theme = Make<game::ThemeMusic>("Theme");
    game::MusicGateAudio* gate = Gate("MusicGate_Dizzy");
    auto* camera = Make<engine::Camera>("Camera");
    auto* cameraTheme = camera->Owner().AddComponent<game::ChangeThemeCamera>();
    cameraTheme->m_Camera = camera;
    std::vector<game::ChangeTheme*> reactions;
    for (const char* name : {"first", "second", "third"}) {
        auto* reaction = Make<game::ChangeTheme>(name);
        // The name is copied as a pointer to a string literal, while the list is held by
        // reference, so the broadcast may only be raised while this test body runs.
        reaction->changeThemeEvent.even.push_back([&order, name] { order.push_back(name); });
        reactions.push_back(reaction);
    }
    rt.Frame(FRAME);
    theme->Play();
    Run(1.0f);
    game::BopkinAudio* themeAudio = theme->Owner().GetComponent<game::BopkinAudio>();
    const auto* character = game::CharacterMusic::ForCurrentStage();
    ASSERT_NE(character, nullptr);

    Raise(game::MusicBroadcasts::HORROR_THEME);
    // No frame passes between the broadcast and this check, so the listeners must have run inside
    // the call.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(camera->backgroundColor.r, cameraTheme->_color.r);
    EXPECT_EQ(camera->backgroundColor.b, cameraTheme->_color.b);
    // The audible theme restarts at once on its first horror clip and stays audible.
    ASSERT_FALSE(theme->AudioClips().empty());
    EXPECT_EQ(themeAudio->Source()->Clip(), theme->AudioClips()[0]);
    EXPECT_EQ(theme->AudioClips()[0]->Name(), "Sound/" + character->clipHorror[0]);
    // The theme had played for 1 s, so a position kept across the change of clips would show here
    // as about 1 s.
    EXPECT_LT(themeAudio->Source()->Time(), 0.01f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(Volume(themeAudio), 1.0f);
    // A gate not yet passed stays silent but loops its horror clips now.
    EXPECT_EQ(gate->Audio()->Source()->Clip(), gate->ClipHorror()[0]);
    EXPECT_FLOAT_EQ(Volume(gate->Audio()), 0.0f);

    // A listener that goes takes only itself away: the others still hear the next broadcast.
    rt.GetWorld().Destroy(&reactions[1]->Owner());
    // The next broadcast waits for a frame, so that the destroyed listener has gone by then.
    rt.Frame(FRAME);
    order.clear();
    Raise(game::MusicBroadcasts::HORROR_THEME);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
}

TEST_F(MusicTest, FinishFadesTheGatesButNotTheTheme) {
    auto* theme = Make<game::ThemeMusic>("Theme");
    game::MusicGateAudio* first = Gate("MusicGate_Echo");
    game::MusicGateAudio* second = Gate("MusicGate_Fizz");
    rt.Frame(FRAME);
    theme->Play();
    first->OnCrowdPassed();
    second->OnCrowdPassed();
    // Both gates were passed at the start, so they are turned up at the 4 s boundary. Without this
    // wait they would be at 0 already and the fade would prove nothing.
    Run(4.2f);
    ASSERT_FLOAT_EQ(Volume(first->Audio()), 1.0f);
    ASSERT_FLOAT_EQ(Volume(second->Audio()), 1.0f);
    Raise(game::MusicBroadcasts::FINISH_STEP);
    EXPECT_GT(Volume(first->Audio()), 0.0f) << "a fade, not a cut";
    Run(0.05f);
    EXPECT_FLOAT_EQ(Volume(first->Audio()), 0.0f);
    EXPECT_FLOAT_EQ(Volume(second->Audio()), 0.0f);
    EXPECT_FLOAT_EQ(Volume(theme->Owner().GetComponent<game::BopkinAudio>()), 1.0f);
}

TEST_F(MusicTest, SequencesSkipMissingClipsAndIgnoreAnEmptyList) {
    auto* audio = Make<game::BopkinAudio>("Player");
    rt.Frame(FRAME);
    auto clips = game::CharacterMusic::LoadClips({"Characters/NoSuchClip", "Characters/Gobo_Normal_2"});
    // A clip that cannot be loaded keeps its place as a null entry, so the list stays as long as
    // the names given. Leaving it out is the sequence's job.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0], nullptr);
    audio->PlaySequence(clips, true);
    EXPECT_EQ(audio->Source()->Clip(), clips[1]);
    // An empty list must not stop or replace what is playing: the sequence started above goes on.
    audio->PlaySequence({}, true);
    EXPECT_TRUE(audio->IsSequenceRunning());
    Run(4.1f);
    EXPECT_EQ(audio->Source()->Clip(), clips[1]) << "looped round past the missing entry";
    EXPECT_LT(audio->Source()->Time(), 0.2f);
    audio->StopSequence();
    EXPECT_FALSE(audio->IsSequenceRunning());
    EXPECT_FALSE(audio->Source()->IsPlaying());
}

TEST_F(MusicTest, AnUnknownCharacterLeavesTheGateSilentWithNoClips) {
    game::MusicGateAudio* gate = Gate("MusicGate_Nobody");
    rt.Frame(FRAME);
    EXPECT_TRUE(gate->ClipNormal().empty());
    EXPECT_FALSE(gate->Audio()->IsSequenceRunning());
}

} // namespace

namespace {

TEST_F(MusicTest, ALoopOfOnlyMissingClipsEndsInsteadOfSpinning) {
    auto* audio = Make<game::BopkinAudio>("Player");
    rt.Frame(FRAME);
    // Both entries are null, so each is skipped without taking any time. The sequence has to end
    // within this call although it was asked to loop, as the next check comes before any frame.
    audio->PlaySequence(game::CharacterMusic::LoadClips({"Characters/Missing_1", "Characters/Missing_2"}), true);
    EXPECT_FALSE(audio->IsSequenceRunning()); // a loop with nothing to wait on would never yield
    rt.Frame(FRAME);
    EXPECT_FALSE(audio->Source()->IsPlaying());
}

} // namespace

TEST_F(MusicTest, TheSoundManagerGivesAMusicGateItsCharactersLoopsAndTurnsThemUp) {
    auto* manager = Make<game::SoundVibrationManager>("SoundVibrationManager");
    engine::GameObject* gateObject = rt.GetWorld().CreateGameObject("MusicGate");
    // The object starts without a gate component. The manager adds one and builds its ID from the
    // bare character name, "Clank" giving "MusicGate_Clank".
    manager->StartGateMusic(*gateObject, "Clank");
    rt.Frame(FRAME);
    auto* gate = gateObject->GetComponent<game::MusicGateAudio>();
    ASSERT_NE(gate, nullptr) << "the gate object carries its loops";
    EXPECT_EQ(gate->ObjectID(), "MusicGate_Clank");
    ASSERT_EQ(gate->ClipNormal().size(), 3u);
    EXPECT_FLOAT_EQ(Volume(gate->Audio()), 0.0f) << "silent until the crowd passes";
    manager->TurnUpGateMusic(*gateObject);
    // No theme exists in this test, so the gate is turned up at the boundary of its own sequence.
    Run(4.3f); // past the first clip's boundary
    EXPECT_FLOAT_EQ(Volume(gate->Audio()), 1.0f);
}
