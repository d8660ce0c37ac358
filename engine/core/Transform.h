#pragma once
// Position, rotation and scale of a GameObject and its place in the object hierarchy.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class TransformJournal;

/// Local position / rotation / scale relative to the parent, with world values derived on
/// demand. World matrices are cached and invalidated down the subtree on every change, so
/// reading a position is O(depth) at worst and O(1) when nothing moved.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return _owner; }

    // Local values, in the parent's space (world units, unit quaternion).
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const; ///< degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    glm::vec3 EulerAngles() const; ///< degrees
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetEulerAngles(const glm::vec3& degrees);
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    glm::vec3 Forward() const; ///< world +z of this object
    glm::vec3 Right() const;   ///< world +x
    glm::vec3 Up() const;      ///< world +y
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});

    const glm::mat4& LocalToWorld() const;
    /// A count that moves whenever this transform's world pose may have changed: at every change
    /// of its own, and at every change of an ancestor made after its world pose was last worked
    /// out (Position, LocalToWorld). So a reader that takes the count and then reads Position
    /// can skip its next read while the count stays the same.
    uint32_t ChangeCount() const { return _changes; }
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    /// Enters this transform in `journal`, with `tag`, at each of its own changes (local values
    /// or parent; not an ancestor's) that is its first since the journal was last cleared; null
    /// leaves the journal. One journal at a time: a new one replaces the old.
    void SetJournal(TransformJournal* journal, uint32_t tag = 0);
    TransformJournal* Journal() const { return _journal; }

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    /// Re-parents this transform; with `worldPositionStays` the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return _children; }
    Transform* Find(std::string_view childName) const; ///< direct children only
    Transform* Root();
    bool IsChildOf(const Transform& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }

private:
    void Invalidate();
    void DetachFromParent();
    /// A change of this transform's own: told to its journal, then Invalidate.
    void Changed();

    GameObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable bool _worldDirty = true;
    uint32_t _changes = 0;
    uint32_t _journalTag = 0;
    TransformJournal* _journal = nullptr;
    uint64_t _journalMark = 0; // the journal's epoch when this transform was last entered
};

} // namespace engine
