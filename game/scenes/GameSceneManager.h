#pragma once
// Every change of level: save, show the loading screen, load the next gameplay scene behind it.

namespace game {

/// Static, like the screen stack it drives.
class GameSceneManager {
public:
    static constexpr const char* GAMEPLAY_SCENE = "GamePlayScene";
    /// Seconds of real time between two looks for the loading screen.
    static constexpr double LOADING_POLL_SECONDS = 0.02;
    /// Seconds of real time after which a loading screen that never came up is given up on.
    static constexpr double LOADING_WAIT_LIMIT_SECONDS = 5.0;

    /// Releases unused assets, stops every tween, fades to the loading screen, saves the
    /// progress then the inventory record, and once the loading screen is up loads
    /// "GamePlayScene" in the background (its progress drives the loading bar), fading over
    /// to it when ready and `minimumLoadTimeMilisec` more have passed (0 in the game).
    static void LoadGamePlayScene(int minimumLoadTimeMilisec = 0);
    /// Makes the next gameplay scene this loads play `level` exactly as given (no level loop),
    /// once; later loads play the saved level again. For checking one level from the command
    /// line. Per runtime.
    static void PlayLevelNext(int level);
};

} // namespace game
