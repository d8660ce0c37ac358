#pragma once
// One test ad of the mediation stand-in on screen: a full-screen card clearly marked as a test
// ad, drawn with the engine's UI over the game, with its countdown and close button.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace sdk {

/// What the card shows and how it may end.
enum class TestAdKind { Interstitial, Rewarded, AppOpen, ConsentPrompt };

/// Lives on its own persistent canvas object (built by TestAdPresenter). Counts in real time
/// (the game's time scale is 0 while an ad shows). The close button appears after
/// `closeAfterSeconds` (a rewarded ad's button is there from the start: closing before the
/// timer ends forfeits the reward). With `autoClose` (headless runs) the card closes itself
/// after `lengthSeconds`. `onClosed(watchedToEnd)` runs once, on the main thread, when the card
/// goes; `onClicked` runs for each tap on the card's advertiser button.
class TestAdOverlay : public engine::Component {
public:
    TestAdKind kind = TestAdKind::Interstitial;
    std::string adUnitId;
    double lengthSeconds = 3.0;
    double closeAfterSeconds = 2.0;
    bool autoClose = false;
    std::function<void(bool watchedToEnd)> onClosed;
    std::function<void()> onClicked;

    engine::Ref<engine::ui::Text> countdown;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> actionButton;

    /// Every frame, real time: the countdown, the close button, the automatic close.
    void Update() override;
    /// Closes the card as if its close button was pressed (a script's or a test's tap).
    void Close();
    double Elapsed() const { return _elapsed; }
    bool WatchedToEnd() const { return _elapsed >= lengthSeconds; }

private:
    double _elapsed = 0.0;
    bool _closed = false;
};

} // namespace sdk
