/*
 * Turns the running canvases into flat, sorted groups of graphics, and uses that one list both to
 * draw the UI and to find what a pointer hits. UpdateLayout rebuilds it by walking the object tree
 * of each outermost canvas; BuildOverlay reads it front to back and Raycast back to front, so what
 * is painted last is hit first. Both rebuild before reading, because entries hold raw graphic
 * pointers. A press stores the handler found under it, and later moves and the release go to that
 * handler wherever the pointer is by then. Touch fingers enter at frame begin and pass through the
 * same pointer calls that direct callers use.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <numeric>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace engine::ui {

UiSystem::UiSystem(Runtime& runtime, std::unique_ptr<TextEngine> text)
    : _runtime(runtime), _text(std::move(text)) {
    // Canvases and labels that started running before this system existed.
    for (Canvas* c : runtime.GetWorld().FindObjectsOfType<Canvas>())
        if (c->IsActiveAndEnabled())
            Register(c);
    for (WorldText* l : runtime.GetWorld().FindObjectsOfType<WorldText>())
        if (l->IsActiveAndEnabled())
            Register(l);
    // The render system may not exist yet; _renderer then stays null and OnFrameBegin tries again.
    JoinRenderer(runtime);
}

UiSystem::~UiSystem() = default;

TextEngine& UiSystem::Text() {
    if (!_text)
        _text = std::make_unique<TextEngine>();
    return *_text;
}

UiSystem& UiSystem::Install(Runtime& runtime) {
    if (auto* existing = runtime.GetSystem<UiSystem>())
        return *existing;
    return *runtime.AddSystem(std::make_unique<UiSystem>(runtime));
}

void UiSystem::JoinRenderer(Runtime& runtime) {
    RenderSystem* renderer = RenderSystem::Find(runtime);
    // This runs every frame, so the check keeps this source from being added to the same renderer
    // again and again.
    if (renderer == nullptr || renderer == _renderer)
        return;
    renderer->AddOverlaySource(this);
    _renderer = renderer;
}

void UiSystem::Register(Canvas* canvas) {
    // The constructor and a canvas's own registration can both name the same canvas; listed twice,
    // it would be walked and drawn twice.
    for (auto& c : _canvases)
        if (c.Get() == canvas)
            return;
    _canvases.emplace_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    // References whose canvas is gone can no longer match the pointer, so they are swept out here
    // as well.
    std::erase_if(_canvases, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

void UiSystem::Register(WorldText* label) {
    for (auto& l : _labels)
        if (l.Get() == label)
            return;
    _labels.emplace_back(label);
}

void UiSystem::Unregister(WorldText* label) {
    std::erase_if(_labels, [label](const Ref<WorldText>& l) { return !l || l.Get() == label; });
}

void UiSystem::UpdateLayout() {
    UpdateLayout(_runtime.GetScreen().Width(), _runtime.GetScreen().Height());
}

void UiSystem::UpdateLayout(int screenWidth, int screenHeight) {
    // Only the count is reset; AddGroup reuses the slots and the capacity of their entry lists.
    _groupCount = 0;
    _passHasText = false;
    // Must come before the loop below, which uses ref.Get() without a null check.
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    // A zero width or height counts as one pixel, so no zero size enters the scale and size
    // calculations.
    const float w = static_cast<float>(std::max(screenWidth, 1)),
                h = static_cast<float>(std::max(screenHeight, 1));
    for (const auto& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (!canvas->IsActiveAndEnabled())
            continue;
        // A canvas nested in a running canvas is laid out as part of that canvas's tree.
        bool nested = false;
        // The climb goes on until it meets a running canvas. A switched-off canvas ends only the
        // scan of its own object, so a running one further up still makes this canvas nested.
        for (Transform* t = canvas->GetTransform().Parent(); t != nullptr && !nested; t = t->Parent())
            for (const auto& c : t->Owner().Components())
                if ((RoleOf(*c) & ROLE_CANVAS) != 0 && !c->IsDestroyed()) { // the object's canvas
                    nested = c->IsActiveAndEnabled();
                    break;
                }
        if (nested)
            continue;
        const float scale = canvas->ComputeScaleFactor(static_cast<int>(w), static_cast<int>(h));
        // On a 1920x1080 screen with scale 2 the canvas is 960x540 units and its rectangle starts
        // at (-480, -270). toScreen maps (x, y) to (960 + 2x, 540 + 2y), so that corner lands on
        // pixel (0, 0) and the canvas origin on the screen centre.
        canvas->_scale = scale;
        canvas->_size = {w / scale, h / scale};
        const UiRect rect{-canvas->_size * 0.5f, canvas->_size};
        const glm::mat4 toScreen =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(w * 0.5f, h * 0.5f, 0.0f)),
                       glm::vec3(scale, scale, 1.0f));
        // The screen dictates an outermost canvas's rectangle, so it is set directly; Walk leaves
        // the root's rect transform alone for the same reason.
        if (auto* rt = canvas->Owner().GetComponent<RectTransform>())
            rt->SetComputed(toScreen, rect);
        const size_t group = AddGroup(canvas->sortingOrder, scale);
        // Alpha and raycast blocking start afresh at the canvas, but interactability is asked of
        // the groups above it, which the walk never visits.
        const Inherited inherited{1.0f, true,
                                  Selectable::GroupsAllowInteraction(canvas->GetTransform().Parent())};
        Walk(canvas->Owner(), toScreen, rect, inherited, group, true);
    }
    // Slots beyond this pass keep their capacity but hold no pointers to graphics that may go.
    for (size_t i = _groupCount; i < _groups.size(); ++i)
        _groups[i].entries.clear();
    _drawOrder.resize(_groupCount);
    std::iota(_drawOrder.begin(), _drawOrder.end(), size_t{0});
    // Stability matters: canvases with equal sort order keep the order they were added in, the
    // later one on top. Groups 0, 1 and 2 with sort orders 5, 0 and 5 give the draw order 1, 0, 2.
    std::stable_sort(_drawOrder.begin(), _drawOrder.end(),
                     [this](size_t a, size_t b) { return _groups[a].sortOrder < _groups[b].sortOrder; });
}

// Growing _groups can move its elements, so the walk passes group indices around and never keeps a
// reference to a group across this call.
size_t UiSystem::AddGroup(int sortOrder, float scale) {
    if (_groupCount == _groups.size())
        _groups.emplace_back();
    Group& g = _groups[_groupCount];
    g.sortOrder = sortOrder;
    g.scale = scale;
    g.entries.clear();
    return _groupCount++;
}

uint8_t UiSystem::RoleOf(const Component& component) {
    // typeid yields the dynamic type, and its address, without the low four bits, picks one of 32
    // slots: 0x1020 becomes 0x102 = 258, slot 2. Types that share a slot evict each other, and the
    // comparison below keeps one from getting the other's role.
    const std::type_info* type = &typeid(component);
    const RoleSlot& slot = _roleSlots[(reinterpret_cast<uintptr_t>(type) >> 4) % _roleSlots.size()];
    if (slot.type == type)
        return slot.role;
    return FindRole(component);
}

uint8_t UiSystem::FindRole(const Component& component) {
    // Slow path: the casts run only for a type not met before. The result is a set of bits because
    // a type can play several parts; one that is both a Graphic and a ui::Text gets 8 | 32 = 40. A
    // role of 0 is stored too, so components of no interest are not cast again.
    const std::type_info* type = &typeid(component);
    uint8_t role = 0;
    if (auto it = _roles.find(type); it != _roles.end()) {
        role = it->second;
    } else {
        if (dynamic_cast<const RectTransform*>(&component) != nullptr)
            role |= ROLE_RECT;
        if (dynamic_cast<const CanvasGroup*>(&component) != nullptr)
            role |= ROLE_GROUP;
        if (dynamic_cast<const Canvas*>(&component) != nullptr)
            role |= ROLE_CANVAS;
        if (dynamic_cast<const Graphic*>(&component) != nullptr)
            role |= ROLE_GRAPHIC;
        if (dynamic_cast<const Selectable*>(&component) != nullptr)
            role |= ROLE_SELECTABLE;
        if (dynamic_cast<const ui::Text*>(&component) != nullptr)
            role |= ROLE_TEXT;
        _roles.emplace(type, role);
    }
    _roleSlots[(reinterpret_cast<uintptr_t>(type) >> 4) % _roleSlots.size()] = {type, role};
    return role;
}

// Handles one object in two loops, then recurses. The first loop settles the rectangle, inherited
// values and group; the second records graphics with the settled values, so component order on the
// object does not matter to them. inherited and group are passed by value: changes made here reach
// the children but never the siblings.
void UiSystem::Walk(GameObject& object, const glm::mat4& parentToScreen, const UiRect& parentRect,
                    Inherited inherited, size_t group, bool isCanvasRoot) {
    if (!object.ActiveInHierarchy())
        return;
    // Rect transform, groups and a nested canvas first: they shape the graphics that follow.
    // The roles are kept for the second loop (objects with more components look theirs up again).
    constexpr size_t KEPT_ROLES = 8;
    uint8_t roles[KEPT_ROLES];
    const auto& components = object.Components();
    RectTransform* rt = nullptr;
    Canvas* nested = nullptr;
    bool drawsOrTints = false;
    bool interactionDecided = false;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* comp = components[i].get();
        const uint8_t role = RoleOf(*comp);
        if (i < KEPT_ROLES)
            roles[i] = role;
        drawsOrTints = drawsOrTints || (role & (ROLE_GRAPHIC | ROLE_SELECTABLE)) != 0;
        // The groups' verdict on widgets reads enabled groups whether or not they run, the way
        // Selectable::GroupsAllowInteraction does; the first group here that decides, decides.
        if ((role & ROLE_GROUP) != 0 && !interactionDecided) {
            auto* g = static_cast<CanvasGroup*>(comp);
            // An interactable group that does not ignore its parents decides nothing, so the
            // verdict from above stands.
            if (g->Enabled() && !g->IsDestroyed() && (!g->interactable || g->ignoreParentGroups)) {
                inherited.interactable = g->interactable;
                interactionDecided = true;
            }
        }
        if ((role & ROLE_RECT) != 0) {
            auto* r = static_cast<RectTransform*>(comp);
            if (rt == nullptr && !r->IsDestroyed())
                rt = r;
        } else if (role == 0 || !comp->IsActiveAndEnabled()) {
            continue;
        } else if ((role & ROLE_GROUP) != 0) {
            auto* g = static_cast<CanvasGroup*>(comp);
            // Alpha multiplies down the tree: 0.5 under a parent group of 0.5 gives 0.25, but
            // stays 0.5 with ignoreParentGroups.
            inherited.alpha = g->ignoreParentGroups ? g->alpha : inherited.alpha * g->alpha;
            inherited.blocksRaycasts =
                g->ignoreParentGroups ? g->blocksRaycasts : inherited.blocksRaycasts && g->blocksRaycasts;
        } else if ((role & ROLE_CANVAS) != 0 && !isCanvasRoot) {
            auto* canvas = static_cast<Canvas*>(comp);
            nested = canvas;
            // Without overrideSorting the nested canvas's graphics stay in the enclosing group.
            // With it, they and everything below go to a group of their own, sorted against all
            // other canvases but at the enclosing scale.
            if (canvas->overrideSorting)
                group = AddGroup(canvas->sortingOrder, _groups[group].scale);
        }
    }
    // Pointers rather than copies: the rect transform's results stay put for the whole pass.
    const glm::mat4* toScreen = &parentToScreen;
    const UiRect* rect = &parentRect;
    // An object without a rect transform hands its parent's matrix and rectangle to its children
    // unchanged.
    if (!isCanvasRoot && rt != nullptr) {
        rt->UpdateLayout(parentToScreen, parentRect);
        toScreen = &rt->LocalToScreen();
        rect = &rt->Rect();
    }
    if (nested != nullptr) {
        // A nested canvas takes its size from its own rectangle, not from the screen.
        nested->_scale = _groups[group].scale;
        nested->_size = rect->size;
    }
    if (drawsOrTints)
        for (size_t i = 0; i < components.size(); ++i) {
            Component* comp = components[i].get();
            if (!comp->IsActiveAndEnabled())
                continue;
            const uint8_t role = i < KEPT_ROLES ? roles[i] : RoleOf(*comp);
            if ((role & ROLE_GRAPHIC) != 0) {
                // Push order is paint order within a group: a parent comes before its children,
                // and earlier siblings before later ones.
                _groups[group].entries.push_back({static_cast<Graphic*>(comp), *toScreen, *rect,
                                                  inherited.alpha, inherited.blocksRaycasts});
                if ((role & ROLE_TEXT) != 0)
                    _passHasText = true;
            } else if ((role & ROLE_SELECTABLE) != 0)
                static_cast<Selectable*>(comp)->RefreshTint(inherited.interactable);
        }
    for (Transform* child : object.GetTransform().Children())
        Walk(child->Owner(), *toScreen, *rect, inherited, group, false);
}

Graphic* UiSystem::Raycast(glm::vec2 pixel) {
    UpdateLayout();
    for (auto it = _drawOrder.rbegin(); it != _drawOrder.rend(); ++it) {
        const Group& group = _groups[*it];
        for (auto e = group.entries.rbegin(); e != group.entries.rend(); ++e)
            if (e->blocksRaycasts && e->graphic->raycastTarget &&
                RectTransform::Contains(e->toScreen, e->rect, pixel))
                return e->graphic;
    }
    return nullptr;
}

Component* UiSystem::HandlerFor(Graphic* graphic) const {
    if (graphic == nullptr)
        return nullptr;
    // Starts at the graphic's own object, so a press on a label inside a button climbs to the
    // button.
    for (Transform* t = &graphic->GetTransform(); t != nullptr; t = t->Parent())
        for (const auto& c : t->Owner().Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c.get()) != nullptr)
                return c.get();
    return nullptr;
}

Component* UiSystem::HandlerAt(glm::vec2 pixel) {
    return HandlerFor(Raycast(pixel));
}

bool UiSystem::IsPointerOverUi(glm::vec2 pixel) {
    return Raycast(pixel) != nullptr;
}

void UiSystem::PointerDown(glm::vec2 pixel, int pointerId) {
    if (_pointers.contains(pointerId))
        PointerUp(_pointers[pointerId].lastPosition, pointerId); // a lost release: finish the old press
    Pointer& p = _pointers[pointerId];
    p.pressPosition = p.lastPosition = pixel;
    Component* handler = HandlerAt(pixel);
    // A null handler is stored too: a press that began on empty space stays tracked and never
    // latches onto a widget it is later dragged across. Storing comes before the callback, which
    // may itself release this pointer.
    p.handler = handler;
    if (auto* h = dynamic_cast<IPointerHandler*>(handler))
        h->OnPointerDown({pointerId, pixel, pixel, {0, 0}});
}

void UiSystem::PointerMove(glm::vec2 pixel, int pointerId) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end())
        return;
    // Built before lastPosition is overwritten, since the delta is the step from the last event:
    // from (100, 50) to (110, 45) it is (10, -5).
    PointerEventData e{pointerId, pixel, it->second.pressPosition, pixel - it->second.lastPosition};
    it->second.lastPosition = pixel;
    if (Component* handler = it->second.handler.Get(); handler != nullptr && handler->IsActiveAndEnabled()) {
        UpdateLayout(); // drags read rectangles
        dynamic_cast<IPointerHandler*>(handler)->OnDrag(e);
    }
}

void UiSystem::PointerUp(glm::vec2 pixel, int pointerId) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end())
        return;
    // The press is copied and erased before any callback, so a handler that feeds in the same
    // pointer id again starts from a clean state.
    const Pointer p = it->second;
    _pointers.erase(it);
    Component* handler = p.handler.Get();
    if (handler == nullptr || !handler->IsActiveAndEnabled())
        return;
    auto* h = dynamic_cast<IPointerHandler*>(handler);
    PointerEventData e{pointerId, pixel, p.pressPosition, pixel - p.lastPosition};
    h->OnPointerUp(e);
    // This lays out and raycasts again after OnPointerUp. A release elsewhere is no click, and
    // neither is one on a handler that OnPointerUp switched off or covered.
    if (HandlerAt(pixel) == handler)
        h->OnPointerClick(e);
}

void UiSystem::Tap(glm::vec2 pixel, int pointerId) {
    PointerDown(pixel, pointerId);
    PointerUp(pixel, pointerId);
}

bool UiSystem::Click(Selectable& target) {
    UpdateLayout();
    if (!target.IsInteractable()) {
        Log::Warning("UI: click on '" + target.Owner().Name() + "' ignored: it is not interactable");
        return false;
    }
    auto* rt = target.Owner().GetComponent<RectTransform>();
    bool laidOut = false;
    for (Transform* t = &target.GetTransform(); t != nullptr && !laidOut; t = t->Parent())
        if (Canvas* c = t->Owner().GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled())
            laidOut = true;
    if (rt == nullptr || !laidOut) {
        Log::Warning("UI: click on '" + target.Owner().Name() + "' ignored: it is not on a running canvas");
        return false;
    }
    const glm::vec2 centre = rt->ScreenCenter();
    Graphic* hit = Raycast(centre);
    // Compares handlers rather than graphics, so hitting a child graphic of the target counts as
    // hitting the target.
    if (HandlerFor(hit) != &target) {
        Log::Warning("UI: click on '" + target.Owner().Name() + "' blocked by '" +
                     (hit != nullptr ? hit->Owner().Name() : std::string("nothing that takes pointers")) +
                     "'");
        return false;
    }
    // The separate pointer id keeps this tap from ending a press held under another id.
    Tap(centre, CLICK_POINTER);
    return true;
}

void UiSystem::BuildOverlay(DrawList& out, int screenWidth, int screenHeight) {
    UpdateLayout(screenWidth, screenHeight);
    std::erase_if(_labels, [](const Ref<WorldText>& l) { return !l; });
    // Any registered label makes this true, so the label loops below can dereference text without
    // a check.
    const bool needsText = !_labels.empty() || _passHasText;
    TextEngine* text = needsText ? &Text() : nullptr;
    auto contextFor = [&](const Group& group, const Entry& e) {
        UiDrawContext ctx;
        ctx.list = &out;
        ctx.sortOrder = group.sortOrder;
        ctx.alpha = e.alpha;
        ctx.canvasScale = group.scale;
        ctx.toScreen = e.toScreen;
        ctx.rect = e.rect;
        ctx.text = text;
        return ctx;
    };
    // Phase one may grow or even clear the glyph atlas; a clear invalidates the layouts made
    // before it, so the pass runs again. Phase two then reads a settled atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t generation = text != nullptr ? text->Atlas().Generation() : 0;
        for (size_t gi : _drawOrder)
            for (const Entry& e : _groups[gi].entries)
                e.graphic->Prepare(contextFor(_groups[gi], e));
        for (const auto& l : _labels)
            if (l->IsActiveAndEnabled())
                l->Prepare(*text);
        // If the generation went from 3 to 4 during the first attempt, the second lays out against
        // 4. Without a text engine one attempt is enough.
        if (text == nullptr || generation == text->Atlas().Generation())
            break;
    }
    if (!_labels.empty()) {
        // The renderer keeps its running cameras; a walk of every object (and every component
        // of a crowd's thousands of bodies) each frame would cost more than the labels.
        const Camera* main = _renderer != nullptr ? _renderer->MainCamera() : nullptr;
        // Without a renderer the running camera with the greatest depth is chosen, the first found
        // winning a tie. With none running, main stays null, which Emit accepts.
        if (_renderer == nullptr)
            for (Camera* c : _runtime.GetWorld().FindObjectsOfType<Camera>())
                if (c->IsActiveAndEnabled() && (main == nullptr || c->depth > main->depth))
                    main = c;
        for (const auto& l : _labels)
            if (l->IsActiveAndEnabled())
                l->Emit(out, *text, main);
    }
    for (size_t gi : _drawOrder)
        for (const Entry& e : _groups[gi].entries)
            e.graphic->Populate(contextFor(_groups[gi], e));
}

void UiSystem::OnFrameBegin(Runtime& runtime) {
    JoinRenderer(runtime);
    auto* touch = runtime.GetSystem<TouchInput>();
    if (touch == nullptr)
        return;
    // An answerer that is already set is left in place.
    if (touch->PointerOverUi() == nullptr)
        touch->SetPointerOverUi(this);
    // Lifts first: a finger index freed this frame may already belong to a new finger.
    for (const Finger& f : touch->FingersUpThisFrame()) {
        if (!_fingers.contains(f.index)) {
            if (!f.wentDownThisFrame)
                continue; // already lifted when this system last looked
            // A finger that touched and lifted between two looks was never fed in, so its press is
            // made up here from the start position; a quick tap still clicks.
            PointerDown(f.startPosition, f.index);
        }
        _fingers.erase(f.index);
        PointerUp(f.position, f.index);
    }
    for (const Finger& f : touch->Fingers()) {
        auto it = _fingers.find(f.index);
        if (it == _fingers.end()) {
            _fingers[f.index] = f.position;
            // A finger that stays still sends nothing after this; PointerMove follows only when
            // its position differs from the stored one.
            PointerDown(f.position, f.index);
        } else if (it->second != f.position) {
            it->second = f.position;
            PointerMove(f.position, f.index);
        }
    }
}

} // namespace engine::ui
