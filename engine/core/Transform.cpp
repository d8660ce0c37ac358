/*
 * Keeps local position, rotation and scale as the source values and derives world values from them
 * on request. The local setters end in Changed, which reports to the journal and then marks the
 * cached matrix dirty down the subtree; LocalToWorld rebuilds a dirty matrix later. World setters
 * convert into the parent's space and go through the local setters. SetParent updates the child
 * lists, can solve for the local values that keep the world pose, and tells the owner last.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TransformJournal.h"

namespace engine {

Transform::~Transform() {
    SetJournal(nullptr);
}

void Transform::SetJournal(TransformJournal* journal, uint32_t tag) {
    // The old journal must blank its entry while the old mark is still here, since the mark tells
    // it whether an entry exists.
    if (_journal != nullptr)
        _journal->Forget(*this, _journalMark);
    _journal = journal;
    _journalTag = tag;
    // Epochs start at 1, so a mark of 0 matches no list and the next change is entered, even when
    // the same journal is joined again with another tag.
    _journalMark = 0;
}

void Transform::Changed() {
    if (_journal != nullptr)
        _journal->Note(*this, _journalMark, _journalTag);
    Invalidate();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    Changed();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    // Normalizing here keeps small errors from building up over repeated composed rotations.
    _localRotation = glm::normalize(r);
    Changed();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    Changed();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return glm::degrees(glm::eulerAngles(_localRotation));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

const glm::mat4& Transform::LocalToWorld() const {
    if (_worldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        // The recursion cleans each dirty ancestor first, so a clean transform has only clean
        // ancestors. Invalidate depends on that to stop early.
        _world = _parent ? _parent->LocalToWorld() * local : local;
        _worldDirty = false;
    }
    return _world;
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
    glm::quat r = _localRotation;
    // Composes the local rotations up to the root instead of taking the matrix apart, so scale
    // cannot distort the result.
    for (const Transform* p = _parent; p != nullptr; p = p->_parent)
        r = p->_localRotation * r;
    return r;
}

// Multiplies scales axis by axis and ignores the rotations between levels, so under a rotated,
// unevenly scaled parent it only approximates the matrix.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* p = _parent; p != nullptr; p = p->_parent)
        s *= p->_localScale;
    return s;
}

glm::vec3 Transform::EulerAngles() const {
    return glm::degrees(glm::eulerAngles(Rotation()));
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(_parent ? glm::vec3(glm::inverse(_parent->LocalToWorld()) * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& r) {
    // With a parent turned 30 degrees about y and a wanted world turn of 90 about the same axis,
    // the local turn becomes 60.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * r : r);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    glm::vec3 dir = worldTarget - Position();
    // This is a squared length: a target closer than about 1e-6 units gives no usable direction,
    // so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    // quatLookAtLH looks along +z, the engine's forward axis.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}

void Transform::DetachFromParent() {
    if (_parent == nullptr)
        return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this)))
        return; // would create a cycle
    // The world pose has to be read before detaching, because afterwards the old parent chain is
    // no longer reachable.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    Scene* previousScene = _owner.GetScene();
    DetachFromParent();
    _parent = parent;
    if (parent != nullptr)
        parent->_children.push_back(this);
    if (worldPositionStays) {
        // Dividing by the size and multiplying by the sign keeps mirrored parents right: world
        // scale 6 under parent scale -2 gives 6 / 2 * -1 = -3. A parent axis of 0 gives 0 instead
        // of a division by zero.
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        _localScale =
            worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) * glm::sign(parentScale);
        _localRotation = parent ? glm::inverse(parent->Rotation()) * worldRot : worldRot;
        _localPosition =
            parent ? glm::vec3(glm::inverse(parent->LocalToWorld()) * glm::vec4(worldPos, 1.0f)) : worldPos;
    }
    Changed();
    _owner.OnParentChanged(previousScene);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : _children)
        if (c->_owner.Name() == childName)
            return c;
    return nullptr;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr)
        t = t->_parent;
    return t;
}

// Counts the transform itself as its own child, and SetParent uses it to refuse a parent from its
// own subtree.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p != nullptr; p = p->_parent)
        if (p == &ancestor)
            return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (_parent == nullptr)
        return 0;
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent == nullptr)
        return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index applies to the list without this transform: moving A to 1 in A, B, C gives B, A,
    // C. Clamping lets SetAsLastSibling pass a huge number.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::Invalidate() {
    // Counted even when already dirty, so each change of its own moves the count.
    ++_changes;
    // Already-dirty subtrees are dirty all the way down, so the walk can stop there: their
    // counts moved when they became dirty, after their world pose was last worked out.
    if (_worldDirty)
        return;
    _worldDirty = true;
    for (Transform* c : _children)
        c->Invalidate();
}

} // namespace engine
