// Transform: an object's place in the hierarchy and its local and world pose.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Transform final : public Component {
public:
    Transform* parent() const { return parent_; }
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;  // true for itself too

    // Re-parents; null makes it a root. With worldPositionStays the world pose is kept, else the
    // local pose is. A parent inside its own subtree is refused with a warning.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    // By name among direct children, or by a "a/b/c" path below this transform.
    Transform* Find(std::string_view path) const;
    // Depth-first search of the whole subtree (this one excluded).
    Transform* FindDeep(std::string_view name) const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q.Normalized();
        Touch();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Touch();
    }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    void SetForward(const Vec3& f) { SetRotation(Quat::LookRotation(f)); }

    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, bool relativeToSelf = true);
    void Rotate(const Vec3& eulers, bool relativeToSelf = true);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3::Up());
    void LookAt(const Transform* target, const Vec3& worldUp = Vec3::Up());

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

private:
    friend class GameObject;
    friend class World;
    void Touch();  // tells the world that a pose changed (World::TransformVersion)
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_ = Vec3::Zero();
    Quat localRotation_ = Quat::Identity();
    Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
