#pragma once
// The UI and label system: lays canvases out, draws them, and routes pointers to widgets.

#include <array>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/input/IPointerOverUi.h"
#include "engine/render/DrawList.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
class RenderSystem;
class Runtime;
} // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;
class WorldText;

/// Join the frame with `ui::UiSystem::Install(rt)` (or `rt.AddSystem(...)`). It hands itself to
/// the render system as an overlay source (at once, or at the first frame begin after a render
/// system is added): BuildOverlay appends the world labels and every canvas, in ascending
/// canvas sort order, to the frame's DrawList.
///
/// Pointers: the touch input service's fingers are fed in at frame begin (and this system
/// answers its "over UI" question); tests and tools call PointerDown / PointerMove /
/// PointerUp, Tap or Click directly. A pointer goes to the top-most raycast target under it:
/// higher canvas sort order first, then later in the hierarchy (drawn later) first. The event
/// goes to the nearest IPointerHandler (button, toggle, slider) at or above that target, so a
/// full-screen image with raycastTarget blocks everything below it. Canvas groups with
/// blocksRaycasts off let pointers through their branch.
///
/// The layout pass (rectangles and draw order) runs at every draw and pointer query; it costs
/// O(objects under canvases). It visits every running object under the canvases each time (an
/// object switched on or off, added, moved in the hierarchy or retinted shows at the next
/// query), but a rectangle whose inputs are bit for bit those of the last pass keeps its
/// result instead of composing its matrices again. Main thread only.
class UiSystem : public EngineSystem, public IOverlaySource, public IPointerOverUi {
public:
    /// Pointer id used by Click().
    static constexpr int CLICK_POINTER = -1000;

    /// Without a text engine one that finds fonts through fontconfig is made the first time a
    /// label needs it, so runtimes without text never load the font catalogue.
    explicit UiSystem(Runtime& runtime, std::unique_ptr<TextEngine> text = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The runtime's UI system, added (with a fontconfig text engine) if it has none yet.
    /// Call it outside the frame's system hooks, like any AddSystem.
    static UiSystem& Install(Runtime& runtime);

    TextEngine& Text();

    /// Canvases and world labels register themselves while they run.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void Register(WorldText* label);
    void Unregister(WorldText* label);

    /// Recomputes every rectangle for the current screen (or the given size).
    void UpdateLayout();
    void UpdateLayout(int screenWidth, int screenHeight);

    /// The top-most running raycast target under `pixel`, or null.
    Graphic* Raycast(glm::vec2 pixel);
    /// The component that would receive a press at `pixel` (see above), or null.
    Component* HandlerAt(glm::vec2 pixel);
    bool IsPointerOverUi(glm::vec2 pixel) override;

    /// Screen pixels, origin bottom-left. Events reach handlers immediately.
    void PointerDown(glm::vec2 pixel, int pointerId = 0);
    void PointerMove(glm::vec2 pixel, int pointerId = 0);
    void PointerUp(glm::vec2 pixel, int pointerId = 0);
    /// Down and up at one place.
    void Tap(glm::vec2 pixel, int pointerId = 0);
    /// Taps the centre of `target` the way a finger would. Returns false (with a warning that
    /// names the reason) when the target is not interactable, not laid out under a canvas, or
    /// covered by something else that takes the pointer; nothing is pressed then.
    bool Click(Selectable& target);

    void BuildOverlay(DrawList& out, int screenWidth, int screenHeight) override;
    /// Feeds the touch input service's fingers (when it runs) in as pointers, and joins a
    /// render system added after this one.
    void OnFrameBegin(Runtime& runtime) override;

private:
    struct Entry {
        Graphic* graphic;
        glm::mat4 toScreen;
        UiRect rect;
        float alpha;
        bool blocksRaycasts;
    };
    struct Group {
        int sortOrder;
        float scale;
        std::vector<Entry> entries;
    };
    struct Pointer {
        Ref<Component> handler;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
    };

    // What a component is to the layout walk, worked out once per type: the walk meets the same
    // few types on every object of every frame, and a failed dynamic_cast costs a string
    // compare per base class.
    enum Role : uint8_t {
        ROLE_RECT = 1,
        ROLE_GROUP = 2,
        ROLE_CANVAS = 4,
        ROLE_GRAPHIC = 8,
        ROLE_SELECTABLE = 16,
        ROLE_TEXT = 32,
    };
    // What the canvas groups above an object hand down to it.
    struct Inherited {
        float alpha;
        bool blocksRaycasts;
        bool interactable; // see Selectable::GroupsAllowInteraction
    };
    uint8_t RoleOf(const Component& component);
    uint8_t FindRole(const Component& component);
    void Walk(GameObject& object, const glm::mat4& toScreen, const UiRect& rect, Inherited inherited,
              size_t group, bool isCanvasRoot);
    /// A group slot for this pass; slots and their entry lists are kept from pass to pass.
    size_t AddGroup(int sortOrder, float scale);
    Component* HandlerFor(Graphic* graphic) const;
    void JoinRenderer(Runtime& runtime);

    Runtime& _runtime;
    std::unique_ptr<TextEngine> _text;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<WorldText>> _labels;
    std::vector<Group> _groups; // the first _groupCount are this pass's
    size_t _groupCount = 0;
    bool _passHasText = false;      // a label is among this pass's graphics
    std::vector<size_t> _drawOrder; // group indices by ascending sort order
    std::unordered_map<int, Pointer> _pointers;
    std::unordered_map<int, glm::vec2> _fingers;               // touch fingers fed in, by finger index
    RenderSystem* _renderer = nullptr;                         // the render system this draws through
    std::unordered_map<const std::type_info*, uint8_t> _roles; // by dynamic type, see RoleOf
    // A direct-mapped cache in front of _roles: a hash-map lookup per component was a tenth of
    // the pass.
    struct RoleSlot {
        const std::type_info* type = nullptr;
        uint8_t role = 0;
    };
    std::array<RoleSlot, 32> _roleSlots{};
};

} // namespace engine::ui
