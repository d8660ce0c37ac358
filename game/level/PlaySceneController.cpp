/*
 * Runs one play session from activation to win or loss. Activation picks the level, has the level
 * maker build it and resets the session record; each frame then waits for a touch to start the run
 * and, while it lasts, accumulates play time and progress. Reaching the ending freezes those
 * figures and records the crowd's size, after which a win or a loss closes the session, reports it
 * and opens the result screen. Three flags (started, reached the ending, ended) guard these steps,
 * so the first result reported is the one that counts.
 */
#include "game/level/PlaySceneController.h"

#include <sstream>

#include "engine/core/Coroutine.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/settings/ISettingsStore.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEventsManager.h"
#include "game/level/IPlayerCrowd.h"
#include "game/level/InputManager.h"
#include "game/level/LevelLoop.h"
#include "game/level/LevelMaker.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Manager.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"

namespace game {

namespace {
void Raise(GamePlayEvents id) {
    GameEventsManager::Instance().TriggerGamePlayEvent(id, std::any());
}
} // namespace

// Without a settings store the count reads as 0, the same as a missing key.
int PlaySceneController::SessionCount() const {
    engine::ISettingsStore* store = SaveManager::Store();
    return store != nullptr ? store->GetInt("SESSION_COUNT", 0) : 0;
}

void PlaySceneController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    GetRuntime().GetTime().SetTargetFrameRate(60);
    RuntimeInstance<PlaySceneController>::Set(this);

    _sessionData = SessionData{};
    // Set before the activation data is examined, so the saved level is the default.
    _sessionData.StageID = SaveManager::PlayerProgressData().UnlockedLevel;
    SaveManager::LoadPlayerSetting();

    int level = _sessionData.StageID;
    if (data.has_value()) {
        // The pointer form of any_cast returns null on a type mismatch instead of throwing. The
        // match is exact: a long or a string is refused.
        if (const int* asked = std::any_cast<int>(&data)) {
            level = *asked; // the level editor plays a level as given, without the loop
            _sessionData.StageID = level;
        } else {
            engine::Log::Error(
                std::string("PlaySceneController: activation data must be a level number, not ") +
                data.type().name());
        }
    } else {
        // Only the built level is looped. StageID keeps the real number, so a player on level 41
        // plays road 1 while rewards and analytics still say 41.
        level = MapLevelIntoLoop(level);
    }
    _builtLevel = level;
    if (LevelMaker* maker = _levelMaker.Get())
        maker->SetUp(level);
    else
        engine::Log::Error("PlaySceneController: the scene has no level maker");

    _rewardData.CurrentLevel = _sessionData.StageID;
    GetRuntime().GetTime().SetTimeScale(1.0f);
    StartCoroutine(ShowBannerSequence());
    Analytics::LogEvent("Main_Show", {AnalyticsParameter::Int("stage_id", _sessionData.StageID),
                                      AnalyticsParameter::Int("session_id", SessionCount())});
}

engine::Coroutine PlaySceneController::ShowBannerSequence() {
    co_await engine::WaitForSeconds(0.5);
    engine::Log::Info("LOAD AND SHOW BANNER");
    // Banner "100", not collapsible, adaptive size, at the bottom.
    Ads::ShowBanner();
}

void PlaySceneController::Update() {
    InputManager* input = _inputManager.Get();
    // Runs on each frame the finger stays down; StartLevel's own guard makes the repeats harmless.
    if (input != nullptr && input->GetIfFingerTouching())
        StartLevel();
    if (!_isLevelStarted || _isLevelEnded || _isReachedEndLevel)
        return;
    _sessionData.TimePlayedInSec += GetRuntime().GetTime().DeltaTime();
    IPlayerCrowd* crowd = GetCharacterController();
    LevelMaker* maker = _levelMaker.Get();
    // The length is 0 until a level is built, and dividing by it would spoil the progress value.
    // On a road of 100 units the length is 90, so a crowd at z 45 gives 0.5; the value is a
    // fraction despite its name.
    if (crowd != nullptr && maker != nullptr && maker->GetLevelLength() != 0.0f)
        _sessionData.DistanceTraveledPercent = crowd->GetForwardPosition() / maker->GetLevelLength();
}

void PlaySceneController::StartLevel() {
    if (_isLevelStarted)
        return;
    // Set before the event goes out, so a listener that calls back in here cannot start the level
    // twice.
    _isLevelStarted = true;
    Raise(GamePlayEvents::OnLevelStarted);
    Analytics::LogEvent("Gameplay_start", {AnalyticsParameter::Int("stage_id", _sessionData.StageID),
                                           AnalyticsParameter::Int("session_id", SessionCount())});
}

void PlaySceneController::PlayerReachEndLevel() {
    Raise(GamePlayEvents::OnReachEndLevel);
    _rewardData.ReachedEndLevel = true;
    IPlayerCrowd* crowd = GetCharacterController();
    // Snapshot of the crowd on arrival; bodies lost later in the ending do not change it. No crowd
    // counts as 0.
    _rewardData.BaseUnitCount = crowd != nullptr ? static_cast<float>(crowd->GetNumberOfStickman()) : 0.0f;
    // Stops Update from adding time or progress, though the level has not ended yet.
    _isReachedEndLevel = true;
}

void PlaySceneController::LoseLevel() {
    if (_isLevelEnded)
        return;
    _isLevelEnded = true;
    Raise(GamePlayEvents::OnLevelLose);
    // The screen is set up in a later frame, so it sees the end type set just below.
    Manager::Add("LoseScene", std::any(&_rewardData));
    // With 5 levels per boss, for example, stages 5, 10 and 15 would be marked as boss levels.
    if (_sessionData.StageID % GameConstants::LEVELS_PER_BOSS() == 0)
        _rewardData.GameEndLevelType = EndLevelType::boss;

    // Read before CountLoss at the end changes the progress record.
    int revive = SaveManager::PlayerProgressData().TimePlayedPerLevel - 1;
    Analytics::LogEvent("Gameplay_Lose_Stage_" + std::to_string(_sessionData.StageID),
                        {AnalyticsParameter::Float("play_time_sec", _sessionData.TimePlayedInSec),
                         AnalyticsParameter::Int("revive", revive),
                         AnalyticsParameter::Text("step_id", _sessionData.StepId)});
    Analytics::LogEvent("Gameplay_lose", {AnalyticsParameter::Int("stage_id", _sessionData.StageID)});
    std::ostringstream line;
    line << "FIREBASE_LOSE_EVENT UnitScore: " << _rewardData.BaseUnitCount
         << "/Level_Status: " << EndLevelTypeName(_rewardData.GameEndLevelType)
         << "/progress: " << _sessionData.DistanceTraveledPercent << "/bonus_unit: " << _rewardData.BonusUnit;
    engine::Log::Info(line.str());
    SaveManager::PlayerProgressData().CountLoss();
}

// The caller's object is passed on by address to the win screen, so it must outlive this call.
void PlaySceneController::WinLevel(RewardData& rewardData) {
    if (_isLevelEnded)
        return;
    _isLevelEnded = true;
    Raise(GamePlayEvents::OnLevelWin);
    int attempts = SaveManager::PlayerProgressData().TimePlayedPerLevel;
    // One over the number of attempts: a win on the third gives about 0.33, with 2 revives
    // reported. A count of 0 is taken as a first-try win.
    float firstWinRate = attempts > 0 ? 1.0f / static_cast<float>(attempts) : 1.0f;
    Analytics::LogEvent("Gameplay_Win_Stage_" + std::to_string(_sessionData.StageID),
                        {AnalyticsParameter::Float("first_win_rate", firstWinRate),
                         AnalyticsParameter::Float("play_time_sec", _sessionData.TimePlayedInSec),
                         AnalyticsParameter::Int("revive", attempts - 1),
                         AnalyticsParameter::Float("units_finish", rewardData.BaseUnitCount),
                         AnalyticsParameter::Float("coin_earn", rewardData.GetStairRewardValue())});
    std::ostringstream line;
    line << "FireBase WIN EVENTFirstWinPercent: " << firstWinRate
         << "/Unit_Score: " << rewardData.BaseUnitCount;
    engine::Log::Info(line.str());
    Analytics::LogEvent("Gameplay_win", {AnalyticsParameter::Int("stage_id", _sessionData.StageID)});
    // Comes after the attempt count has been read and reported, as it moves the saved progress on.
    SaveManager::PlayerProgressData().AdvanceAfterWin(_sessionData.StageID);
    Manager::Add(rewardData.GameEndLevelType == EndLevelType::boss ? "WinBossScene" : "WinClassicScene",
                 std::any(&rewardData));
}

} // namespace game
