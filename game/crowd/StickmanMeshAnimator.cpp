/*
 * Switches a body and its bow to a named animation by handing shared frames to their flip-books,
 * which do the playing. SetAnimation sets up the body first, because the bow then runs at the
 * speed found for the body; both finally start from the same frame index. The flip-books are
 * looked up in Awake and again on demand if still unset.
 */
#include "game/crowd/StickmanMeshAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/FlipBook.h"

namespace game {

namespace {

// Undoes MeshAnimation::Speed: 12 frames per second give a speed of 0.36, and 0.36 ÷ 0.03 is 12
// again. A negative speed becomes 0.
float FpsFor(float speed) {
    return std::max(speed, 0.0f) / FRAME_STEP_SECONDS;
}

} // namespace

void StickmanMeshAnimator::Awake() {
    _bodyBook = Owner().GetComponent<engine::FlipBook>();
    if (auto* bow = _bowMesh.Get())
        _bowBook = bow->GetComponent<engine::FlipBook>();
}

engine::FlipBook* StickmanMeshAnimator::BodyBook() {
    if (!_bodyBook)
        _bodyBook = Owner().GetComponent<engine::FlipBook>();
    return _bodyBook.Get();
}

engine::FlipBook* StickmanMeshAnimator::BowBook() {
    if (!_bowBook)
        if (auto* bow = _bowMesh.Get())
            _bowBook = bow->GetComponent<engine::FlipBook>();
    return _bowBook.Get();
}

bool StickmanMeshAnimator::IsBowShown() const {
    auto* bow = _bowMesh.Get();
    return bow != nullptr && bow->ActiveSelf();
}

void StickmanMeshAnimator::SetAnimation(AnimationList name, int startIndex) {
    _currentState = name;
    engine::FlipBook* body = BodyBook();
    // The search runs from the back, so a later entry overrides an earlier one of the same name.
    auto last = std::find_if(_animations.rbegin(), _animations.rend(),
                             [name](const MeshAnimation& a) { return a.name == name; });
    if (last != _animations.rend() && body != nullptr) {
        body->SetFrames(last->meshes);
        _currentSpeed = last->Speed();
        body->SetFps(FpsFor(_currentSpeed));
    }
    auto bowAnimation = std::find_if(_bowAnimations.begin(), _bowAnimations.end(),
                                     [name](const MeshAnimation& a) { return a.name == name; });
    // The two archer animations show the bow even without frames of its own; it then keeps those
    // it has.
    const bool showBow = bowAnimation != _bowAnimations.end() || name == AnimationList::IdleBow ||
                         name == AnimationList::RunningBow;
    if (auto* bow = _bowMesh.Get()) {
        bow->SetActive(showBow);
        engine::FlipBook* bowBook = BowBook();
        if (showBow && bowBook != nullptr && bowAnimation != _bowAnimations.end()) {
            bowBook->SetFrames(bowAnimation->meshes);
            bowBook->SetFps(FpsFor(_currentSpeed));
            bowBook->SetFrame(startIndex);
        }
    }
    // Done even when no animation matched, so the kept frames also restart at the given index.
    if (body != nullptr)
        body->SetFrame(startIndex);
}

} // namespace game
