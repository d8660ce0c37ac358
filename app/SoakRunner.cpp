/*
 * Plays the booted game for a given number of levels in one headless runtime, to show hangs,
 * logged errors and memory growth over a long run. Before each frame a scripted player looks at
 * the current screen and acts on it: it buys upgrades on the home screen, lets a bot play the
 * level, and taps on from the result screen. A level is handed to the caller when the next
 * gameplay scene is up, because its saved progress is read at that point. A level that stalls is
 * loaded again and counted as hung, while a boot or level that exceeds its overall limit stops the
 * run.
 */
#include "app/SoakRunner.h"

#include <any>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/TouchInput.h"
#include "engine/json/JsonCodec.h"
#include "engine/log/Log.h"
#include "engine/settings/ISettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/checker/LevelBot.h"
#include "game/core/GameEventsManager.h"
#include "game/level/PlaySceneController.h"
#include "game/progression/SaveManager.h"
#include "game/scenes/Controller.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/Manager.h"
#include "game/screens/HomeScreenProbe.h"
#include "game/screens/LoseSceneController.h"
#include "game/screens/PlayerUpgradesUIController.h"
#include "game/screens/WinBossSceneController.h"
#include "game/screens/WinClassicSceneController.h"
#include "sdk/mediation/TestAdOverlay.h"

namespace app {

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// The home screen animates in over a third of a second; a player looks before tapping.
constexpr int HOME_SETTLE_FRAMES = 40;
// Frames between two taps on the home screen's upgrade buttons (the purchase animates).
constexpr int UPGRADE_TAP_FRAMES = 20;
// A result screen scales its panels in first; a tap that came too early is tried again.
constexpr int RESULT_FIRST_TAP_FRAMES = 90;
constexpr int RESULT_RETAP_FRAMES = 60;
// A finger put down that did not start the level within this many frames is lifted and tried again.
constexpr int START_WAIT_FRAMES = 30;
// Tap raises the number before using it, so the first finger is 1001 and every tap has a new one.
constexpr int64_t TAP_FINGER = 1000;

// The level record as the store holds it, not the live copy: what a restart would read.
int StoredLevel() {
    // Gives -1 when there is no store or no usable record. The parser is told not to throw, so
    // empty or broken text yields a value that fails the object test, and the integer test keeps
    // the final conversion from throwing.
    engine::ISettingsStore* store = game::SaveManager::Store();
    if (store == nullptr)
        return -1;
    const engine::Json record = engine::Json::parse(store->GetString("PlayerProgress"), nullptr, false);
    if (!record.is_object() || !record.contains("UnlockedLevel") ||
        !record["UnlockedLevel"].is_number_integer())
        return -1;
    return record["UnlockedLevel"].get<int>();
}

// A button without a rect gives the screen origin.
glm::vec2 CenterOf(const engine::ui::Button& button) {
    const auto* rect = button.Owner().GetComponent<engine::ui::RectTransform>();
    return rect != nullptr ? rect->ScreenCenter() : glm::vec2(0.0f);
}

// Accepts null, so callers can pass the result of a lookup unchecked.
bool Tappable(const engine::ui::Button* button) {
    return button != nullptr && button->Owner().ActiveInHierarchy() && button->IsInteractable();
}

// The one button that goes on from a result screen, while it still has something to do.
engine::ui::Button* ContinueButton(game::Controller* top) {
    if (auto* lose = dynamic_cast<game::LoseSceneController*>(top))
        return lose->IsSceneEnded() ? nullptr : lose->_tryAgainButton.Get();
    if (auto* win = dynamic_cast<game::WinClassicSceneController*>(top))
        return win->IsRewardClaimed() || win->IsPayoutStarted() ? nullptr : win->_nextLevelButton.Get();
    if (auto* boss = dynamic_cast<game::WinBossSceneController*>(top))
        return boss->IsRewardClaimed() || boss->IsPayoutStarted() ? nullptr : boss->_claimRewardButton.Get();
    return nullptr;
}

// A test ad covers the game: the player waits for it to close (headless, it closes by itself)
// rather than tap the advertiser's button under the finger.
bool AdOnScreen(engine::Runtime& runtime) {
    return runtime.GetWorld().FindObjectOfType<sdk::TestAdOverlay>() != nullptr;
}

// The player: watches the screens frame by frame and touches them. Step runs before each frame.
class SoakPlayer {
public:
    // The callbacks are members and already built when this body runs. They capture `this`, which
    // is why the destructor has to unregister them.
    explicit SoakPlayer(engine::Runtime& runtime) : _runtime(runtime) {
        auto& events = game::GameEventsManager::Instance();
        events.RegisterGamePlayEvent(game::GamePlayEvents::OnLevelWin, _onWin);
        events.RegisterGamePlayEvent(game::GamePlayEvents::OnLevelLose, _onLose);
    }
    ~SoakPlayer() {
        auto& events = game::GameEventsManager::Instance();
        events.UnRegisterGamePlayEvent(game::GamePlayEvents::OnLevelWin, _onWin);
        events.UnRegisterGamePlayEvent(game::GamePlayEvents::OnLevelLose, _onLose);
    }

    /// A level finished once the next gameplay scene is up (its progress saved by then).
    std::optional<SoakLevel> Step() {
        // Returns a value in one case: a later gameplay scene has been adopted after a level
        // ended. On other frames the result is empty.
        std::optional<SoakLevel> finished;
        ++_framesInLevel;
        // Runs before any early return, so a finger put down just before a scene change is still
        // lifted.
        StepTap();
        // The reference reads null when no level is held: at the start, and again once the old
        // scene's controller is gone. A new controller is adopted when the gameplay scene is the
        // main one and no scene change is running.
        if (_session.Get() == nullptr) {
            game::PlaySceneController* next = game::PlaySceneController::Instance();
            if (next == nullptr ||
                game::Manager::MainSceneName() != game::PlaySceneController::GAMEPLAY_SCENE ||
                _runtime.Scenes().Busy())
                return finished;
            // False for the first level, as nothing has been played yet. The record is copied out
            // before Adopt, which clears `_last` for the new level.
            if (_ended) {
                _last.savedLevel = StoredLevel();
                finished = _last;
            }
            Adopt(*next);
            return finished;
        }
        game::PlaySceneController& session = *_session.Get();
        // The order of these tests matters. The hung case comes before the play case, because
        // StepPlay would otherwise request the reload again on every frame until the old scene is
        // gone.
        if (!session.IsLevelStarted())
            StepHome();
        else if (_ended && _last.hung)
            return finished; // waiting for the level to load again
        else if (!session.IsLevelEnded())
            StepPlay();
        else
            StepResult(session);
        return finished;
    }

    bool InLevel() const { return _session.Get() != nullptr; }
    /// Where the player is, for the report of a stuck run.
    std::string Where() const {
        const game::PlaySceneController* session = _session.Get();
        if (session == nullptr)
            return _ended ? "waiting for the next level" : "waiting for the first level";
        // A bot exists from the moment the player begins to touch the home screen, which separates
        // these two states.
        if (!session->IsLevelStarted())
            return _bot != nullptr ? "starting the level" : "on the home screen";
        if (!session->IsLevelEnded()) {
            const game::IPlayerCrowd* crowd = session->GetCharacterController();
            // A missing crowd is shown as -1, to tell it from a crowd of zero.
            std::string where =
                "playing (crowd " + std::to_string(crowd != nullptr ? crowd->GetNumberOfStickman() : -1) +
                ", at z " +
                std::to_string(static_cast<int>(crowd != nullptr ? crowd->GetForwardPosition() : 0.0f));
            if (session->GetIfReachedEndLevel())
                where += ", in the ending";
            return where + ", after '" +
                   const_cast<game::PlaySceneController*>(session)->GetSessionData().StepId + "')";
        }
        return "on the result screen";
    }
    int FramesInLevel() const { return _framesInLevel; }
    // Zero until the first level is adopted, and then the number of the level in hand. Play uses
    // this to tell the boot from the wait between two levels.
    int Played() const { return _last.played; }

private:
    // Clears what belongs to one level. The count of levels played, the tap in progress and the
    // wish to watch an ad stay: the wish is set on a result screen and used on the next home
    // screen.
    void Adopt(game::PlaySceneController& session) {
        _session = &session;
        _bot.reset();
        _ended = false;
        _homeFrames = 0;
        _startFrames = 0;
        _upgradeWait = 0;
        _upgradesDone = false;
        _resultFrames = 0;
        _playFrames = 0;
        _framesInLevel = 0;
        _wins = _losses = 0;
        _last = SoakLevel{};
        // `_played` goes up when a level ends, so the level now starting is one more.
        _last.played = _played + 1;
        // Both numbers are kept because the level in the progress record and the level actually
        // built can differ.
        _last.level = game::SaveManager::PlayerProgressData().UnlockedLevel;
        _last.builtLevel = session.BuiltLevel();
    }

    // A finger down now and up two frames later: the UI reads fingers a frame late.
    void Tap(glm::vec2 where) {
        // One tap at a time: a request made while another is under way is dropped, and the caller
        // has to ask again.
        if (_tapFrames > 0)
            return;
        if (auto* touch = _runtime.GetSystem<engine::TouchInput>()) {
            touch->ScriptPointerDown(++_tapFinger, where);
            // StepTap counts this down once per step: 3 becomes 2, then 1, where the finger goes
            // up, then 0, where the next tap may begin.
            _tapFrames = 3;
        }
    }
    void StepTap() {
        if (_tapFrames > 0 && --_tapFrames == 1)
            if (auto* touch = _runtime.GetSystem<engine::TouchInput>())
                touch->ScriptPointerUp(_tapFinger);
    }

    void StepHome() {
        // With a bot present the upgrades are done and the game is waiting for the touch that
        // starts the level.
        if (_bot != nullptr) {
            // The finger is down; the first touch starts the level.
            if (++_startFrames > START_WAIT_FRAMES) {
                // Dropping the bot lets a later step make a new one, which puts its finger down
                // afresh. The settle count and `_upgradesDone` are kept, so the retry neither
                // waits again nor goes shopping.
                _bot->Release();
                _bot.reset();
                _startFrames = 0;
            } else {
                _bot->Step();
            }
            return;
        }
        // Any interruption restarts the settle count, so the 40 frames have to be uninterrupted.
        // An ad opened by an upgrade tap holds the player here until it closes.
        if (!game::HomeScreenProbe::IsInteractive() || AdOnScreen(_runtime)) {
            _homeFrames = 0;
            return;
        }
        // Also waits for the last upgrade tap to finish, so that the bot's finger does not come
        // down while that one is still on the screen.
        if (++_homeFrames < HOME_SETTLE_FRAMES || _tapFrames > 0)
            return;
        // True means the shopping is not finished and the next step asks again. After the first
        // false no more upgrades are bought for this level.
        if (!_upgradesDone && BuyUpgrade())
            return;
        _upgradesDone = true;
        _bot = std::make_unique<game::LevelBot>(_runtime, game::LevelBotStyle::Good);
        _bot->Step();
    }

    // Taps the cheaper upgrade the coins cover; false when there is none (or the last tap
    // bought nothing, as on a screen that does not show the buttons yet).
    bool BuyUpgrade() {
        // The countdown begins once the tap itself is over, since StepHome does not get this far
        // while a tap is under way. With 3 steps for the tap and 20 of waiting, the next look
        // comes 23 steps after it.
        if (_upgradeWait > 0) {
            --_upgradeWait;
            return true;
        }
        auto* upgrades = _runtime.GetWorld().FindObjectOfType<game::PlayerUpgradesUIController>();
        // No upgrade panel means there is nothing to buy; a purchase still running means ask
        // again.
        if (upgrades == nullptr || upgrades->IsUpgrading())
            return upgrades != nullptr;
        const float coins = game::SaveManager::PlayerInventoryData().Coin;
        // Stops a tap that has no effect from being repeated for ever. Tapped with 500 coins, a
        // balance of 380 shows a purchase and the search goes on; a balance still at 500 ends it.
        if (_tappedAtCoins.has_value() && coins >= *_tappedAtCoins) {
            _tappedAtCoins.reset();
            return false; // the tap bought nothing
        }
        game::UpgradeButtonUIController* pick = nullptr;
        float price = 0.0f;
        for (auto [button, cost] :
             {std::pair{upgrades->_unitUpgradeButton.Get(), upgrades->UnitPrice()},
              std::pair{upgrades->_incomeUpgradeButton.Get(), upgrades->IncomePrice()}}) {
            // The button's own state, the price and whether it can be tapped must all agree before
            // it is a candidate.
            if (button == nullptr || !button->CanBuy() || cost > coins || !Tappable(button->_button.Get()))
                continue;
            // The strict comparison leaves the unit upgrade chosen when both cost the same,
            // because it is looked at first.
            if (pick == nullptr || cost < price) {
                pick = button;
                price = cost;
            }
        }
        _tappedAtCoins.reset();
        if (pick == nullptr) {
            // After a loss, and the coins short of both, a rewarded ad pays for more stickmen:
            // without it a level that beats the crowd would stop the run for good (a lost level
            // pays no coins).
            game::UpgradeButtonUIController* unit = upgrades->_unitUpgradeButton.Get();
            const engine::GameObject* adFace = unit != nullptr ? unit->_watchAd.Get() : nullptr;
            // One ad at most after each level not won: the flag is lowered before the tap.
            // `_tappedAtCoins` stays empty on this path, since an ad leaves no drop in coins to
            // check for.
            if (!_watchAdForUpgrade || adFace == nullptr || !adFace->ActiveInHierarchy() ||
                !Tappable(unit->_button.Get()))
                return false;
            _watchAdForUpgrade = false;
            Tap(CenterOf(*unit->_button.Get()));
            _upgradeWait = UPGRADE_TAP_FRAMES;
            return true;
        }
        // Remembered so that the next look can tell whether the coins went down.
        _tappedAtCoins = coins;
        Tap(CenterOf(*pick->_button.Get()));
        _upgradeWait = UPGRADE_TAP_FRAMES;
        return true;
    }

    void StepPlay() {
        // Counts frames since the level started, so time on the home screen does not make it look
        // hung. Needs `_bot` to be set, which StepHome does before the touch that starts the
        // level.
        if (++_playFrames <= static_cast<int>(SoakRunner::HUNG_LEVEL_SECONDS / FRAME)) {
            _bot->Step();
            return;
        }
        // Nothing in the game ends a level that stopped moving: load it again, as a restart would.
        _ended = true;
        _bot->Release();
        // The win or loss is left unset; Play tests `hung` first. The record is handed over when
        // the reloaded scene is adopted, the same way as for a finished level.
        _last.hung = true;
        _last.rssMiB = SoakRunner::ResidentMiB();
        // Measured from the adoption of the scene, so the time spent on the home screen is
        // included.
        _last.gameSeconds = _framesInLevel * FRAME;
        _played = _last.played;
        game::GameSceneManager::LoadGamePlayScene();
    }

    void StepResult(game::PlaySceneController& session) {
        // Runs on the first step after the level ends, to fix its result and take the memory
        // figure before the screens are tapped through.
        if (!_ended) {
            _ended = true;
            _bot->Release();
            // Requires one win event, no loss event and a winning reward, so conflicting events
            // count as a loss.
            _last.won = _wins == 1 && _losses == 0 && session.GetRewardData().IsWin;
            _watchAdForUpgrade = !_last.won;
            _last.rssMiB = SoakRunner::ResidentMiB();
            _last.gameSeconds = _framesInLevel * FRAME;
            _played = _last.played;
        }
        game::Controller* top = game::Manager::TopController();
        // While scenes are changing the top controller may be about to go, so no button is looked
        // up.
        engine::ui::Button* button =
            top != nullptr && !_runtime.Scenes().Busy() ? ContinueButton(top) : nullptr;
        // Any frame without a usable button starts the wait again, so each screen that appears
        // gets its full delay before the first tap.
        if (!Tappable(button) || AdOnScreen(_runtime)) {
            _resultFrames = 0;
            return;
        }
        ++_resultFrames;
        // Taps on frames 90, 150, 210 and so on, for as long as the button stays usable.
        if (_resultFrames >= RESULT_FIRST_TAP_FRAMES &&
            (_resultFrames - RESULT_FIRST_TAP_FRAMES) % RESULT_RETAP_FRAMES == 0)
            Tap(CenterOf(*button));
    }

    engine::Runtime& _runtime;
    // Tells Step that a scene has gone: it is read through Get each time and null means waiting
    // for the next one.
    engine::Ref<game::PlaySceneController> _session;
    std::unique_ptr<game::LevelBot> _bot;
    int _wins = 0, _losses = 0;
    game::GameEventsManager::GamePlayCallback _onWin{[this](const std::any&) { ++_wins; }};
    game::GameEventsManager::GamePlayCallback _onLose{[this](const std::any&) { ++_losses; }};
    bool _ended = false;
    int _played = 0;
    SoakLevel _last;
    int _framesInLevel = 0;
    int _homeFrames = 0;
    int _startFrames = 0;
    int _upgradeWait = 0;
    bool _upgradesDone = false;
    // Coins held when the last paid upgrade was tapped; empty when there is no purchase to
    // confirm.
    std::optional<float> _tappedAtCoins;
    bool _watchAdForUpgrade = false;
    int _resultFrames = 0;
    int _playFrames = 0;
    int _tapFrames = 0;
    int64_t _tapFinger = TAP_FINGER;
};

std::string TopScreenName() {
    game::Controller* top = game::Manager::TopController();
    return top != nullptr ? top->SceneName() : std::string("none");
}

} // namespace

// Reads the resident memory line of Linux's process status. The 6 skips "VmRSS:", and the number
// is in kB: 204800 gives 200 MiB. Without the file or the line the result is 0.
double SoakRunner::ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

bool SoakRunner::Play(const Options& options, const std::function<void(const SoakLevel&)>& onLevel,
                      Summary& summary, std::string& error) {
    // Atomic, so the count holds whichever thread logs.
    std::atomic<int> errors{0};
    // Added before the runtime is built and removed after the block below has destroyed it, so
    // errors during the boot and the shutdown are counted too.
    const int listener = engine::Log::AddListener(
        [&errors](engine::LogLevel level, const std::string& message, const std::string&) {
            // The ads layer's consent check logs the player's region at error level every time.
            if ((level == engine::LogLevel::Error || level == engine::LogLevel::Exception) &&
                !message.starts_with("Check User GDPR Area: "))
                ++errors;
        });
    bool ok = true;
    {
        engine::RuntimeOptions runtimeOptions = game::GameRuntimeOptions();
        runtimeOptions.headless = true;
        runtimeOptions.seed = options.seed;
        engine::Runtime runtime(runtimeOptions);
        game::InstallGameSystems(runtime);
        game::GameBootOptions boot;
        boot.dataDir = options.dataDir;
        boot.servicesProfile = options.servicesProfile;
        boot.adsProfile = options.adsProfile;
        // A failed boot skips the loop but still passes through the clean-up below, so the
        // listener, which refers to a local counter, is removed.
        if (!game::RegisterGame(runtime, boot)) {
            error = "the game did not boot";
            ok = false;
        }
        // Declared after the runtime, so it is destroyed first and unregisters its callbacks while
        // the runtime still exists.
        SoakPlayer player(runtime);
        const int bootLimit = static_cast<int>(MAX_BOOT_SECONDS / FRAME);
        const int levelLimit = static_cast<int>(MAX_LEVEL_SECONDS / FRAME);
        while (ok && summary.played < options.levels) {
            if (std::optional<SoakLevel> level = player.Step()) {
                ++summary.played;
                // Raises exactly one of the three counters. Hung is tested first because such a
                // level has no win or loss of its own.
                ++(level->hung ? summary.hung : level->won ? summary.won : summary.lost);
                if (onLevel)
                    onLevel(*level);
                // Leaves before the limit check and the next frame, so the level just adopted is
                // not played.
                if (summary.played >= options.levels)
                    break;
            }
            // The boot limit applies until the first level is adopted. After that the level limit
            // also covers the loading between levels, as the frame count restarts only at the next
            // adoption.
            const int limit = player.InLevel() || player.Played() > 0 ? levelLimit : bootLimit;
            if (player.FramesInLevel() > limit) {
                // `played` counts levels handed over, so the one in trouble is the next: after 4
                // finished levels the message names level 5.
                error = (summary.played == 0 && !player.InLevel()
                             ? std::string("the boot")
                             : "level " + std::to_string(summary.played + 1)) +
                        " took over " + std::to_string(static_cast<int>(limit * FRAME)) +
                        " s of game time, " + player.Where() + ", top screen '" + TopScreenName() + "'";
                ok = false;
                break;
            }
            runtime.Frame(FRAME);
        }
    }
    engine::Log::RemoveListener(listener);
    summary.errors = errors.load();
    return ok;
}

// Prints a line for each level as it finishes and a summary at the end. The exit code is 0 when
// the run was not stopped, no level hung and no error was counted; lost levels alone do not fail
// it.
int SoakRunner::Run(const CommandLine& cmd) {
    Options options;
    options.levels = cmd.soak;
    options.dataDir = cmd.dataDir;
    options.seed = cmd.seed;
    options.servicesProfile = cmd.servicesProfile;
    options.adsProfile = cmd.adsProfile;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::printf("soak: %d levels, seed %llu\n", options.levels, options.seed);
    std::fflush(stdout);
    double rss20 = 0, rssLast = 0;
    int saved = 0;
    Summary summary;
    std::string error;
    const bool ok = Play(
        options,
        [&](const SoakLevel& level) {
            std::printf("soak: level %d played (level %d, built %d) %s in %.0f s of play, saved level %d, "
                        "RSS %.1f MiB, "
                        "%.0f s\n",
                        level.played, level.level, level.builtLevel,
                        level.hung  ? "HUNG"
                        : level.won ? "won"
                                    : "lost",
                        level.gameSeconds, level.savedLevel, level.rssMiB, elapsed());
            // Flushed after each level so that a redirected log is up to date even if the process
            // dies later.
            std::fflush(stdout);
            // Kept to compare with the last level's figure: memory that still climbs after twenty
            // levels stands out between the two.
            if (level.played == 20)
                rss20 = level.rssMiB;
            rssLast = level.rssMiB;
            saved = level.savedLevel;
        },
        summary, error);
    if (!ok)
        std::printf("soak: stopped: %s\n", error.c_str());
    // A run shorter than twenty levels has no level-20 figure to give.
    char at20[64] = "";
    if (summary.played >= 20)
        std::snprintf(at20, sizeof at20, "RSS at level 20 %.1f MiB, ", rss20);
    std::printf("soak: %d levels played (won %d, lost %d, hung %d) in %.0f s, saved level %d, %sRSS at the last "
                "%.1f MiB, %d game errors logged\n",
                summary.played, summary.won, summary.lost, summary.hung, elapsed(), saved, at20, rssLast,
                summary.errors);
    return ok && summary.errors == 0 && summary.hung == 0 ? 0 : 1;
}

} // namespace app
