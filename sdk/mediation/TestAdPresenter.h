#pragma once
// Draws the mediation stand-in's test ads over the game with the engine's UI: full-screen
// cards, the consent prompt, the banner strip and the debugger list.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "sdk/mediation/IMediationService.h"
#include "sdk/mediation/TestAdOverlay.h"

namespace engine {
class Runtime;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace sdk {

/// Main thread only. Every card is a persistent canvas above every screen of the game
/// (SORTING_ORDER); one card at a time. The banner strip sits on a pixel canvas just below
/// the cards, at the rectangle the service computed.
class TestAdPresenter {
public:
    static constexpr int SORTING_ORDER = 32000;
    static constexpr int BANNER_SORTING_ORDER = 31000;

    explicit TestAdPresenter(engine::Runtime& runtime) : _runtime(runtime) {}

    /// Builds and shows a card; `onClosed(watchedToEnd)` when it goes.
    TestAdOverlay* Present(TestAdKind kind, const std::string& adUnitId, double lengthSeconds,
                           double closeAfterSeconds, bool autoClose, std::function<void(bool)> onClosed,
                           std::function<void()> onClicked);
    /// The card on screen, or null.
    TestAdOverlay* Current() const { return _current.Get(); }
    /// Closes the card on screen as its close button would; false when there is none.
    bool CloseCurrent();

    /// Shows the strip of `adUnitId` at `layout` (screen pixels, origin top-left).
    void ShowBanner(const std::string& adUnitId, const BannerLayout& layout, std::function<void()> onClicked);
    void HideBanner();
    bool BannerVisible() const;

    /// A card listing the ad units and their last results; closed by its button.
    void ShowDebugger(const std::string& listing);

private:
    engine::Runtime& _runtime;
    engine::Ref<TestAdOverlay> _current;
    engine::Ref<engine::ui::Image> _banner;
    engine::Ref<engine::ui::Text> _bannerLabel;
    std::function<void()> _bannerClicked;
};

} // namespace sdk
