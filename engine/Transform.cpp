// Transform: hierarchy edits and conversions between local and world space.
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
// Divides per component and gives 0 where the divisor is 0, so a flattened axis never yields
// infinity or NaN: (4, 6, 5) by (2, 0, 5) is (2, 0, 1).
Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
    auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Warning(Str("Transform child index ", index, " is out of range on '", Name(), "'."));
        return nullptr;
    }
    return children_[index];
}

// A transform without a parent reports 0, the same as a first child.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C
    // D, then gives B C A D. Values outside the range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A transform counts as a child of itself. SetParent relies on this to refuse making an object its
// own parent as well as its descendant's child; either would make the walks up parent_ endless.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Warning(
            Str("Cannot make '", Name(), "' a child of its own descendant '", newParent->Name(), "'."));
        return;
    }
    // The world pose must be read before parent_ changes, because these getters walk up through
    // the current parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 2 under a parent of scale 4 becomes local 0.5. An axis on which the parent's
        // scale is 0 gets local scale 0.
        localScale_ = parent_ ? SafeDivide(ws, parent_->lossyScale()) : ws;
    }
    // Needed even though the setters above call it: they are skipped when the local values are
    // kept, and localScale_ is written directly.
    Touch();
    World::Scope scope(gameObject()->world());
    gameObject()->world().RefreshActive(gameObject());
}

// Descends one level per path part and takes the first child of that name without backtracking: if
// two children are called "a", "a/b" is looked up only under the first. Empty parts are skipped,
// so "/a//b" equals "a/b"; a path with no names gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->Name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// Searches depth first, so a match deep under an earlier child is returned before a later direct
// child of that name.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->Name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

// World values are not cached; each call walks up to the root, so the cost grows with depth.
Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// A per-component product that ignores rotation, so it is only approximate below a rotated child
// of an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::Touch() {
    if (GameObject* go = gameObject()) go->world().NoteTransformChanged();
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // stops rounding errors from building up over repeated turns.
    localRotation_ = (parent_ ? Quat::Inverse(parent_->rotation()) * q : q).Normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// Scales, rotates, then moves, and passes the result up the chain. With local position x = 1,
// scale 2 and no rotation, x = 3 becomes 7.
Vec3 Transform::TransformPoint(const Vec3& p) const {
    Vec3 r = localPosition_ + localRotation_ * Vec3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(r) : r;
}

// Undoes the outermost ancestor first, then this transform's steps in reverse: 7 goes back to (7 -
// 1) / 2 = 3. An axis of scale 0 comes back as 0.
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    Vec3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(Quat::Inverse(localRotation_) * (q - localPosition_), localScale_);
}

// Applies rotation only, so the length is kept; TransformVector also applies scale.
Vec3 Transform::TransformDirection(const Vec3& d) const {
    return rotation() * d;
}

Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
    return Quat::Inverse(rotation()) * d;
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    Vec3 r = localRotation_ * Vec3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(r) : r;
}

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    Vec3 q = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(Quat::Inverse(localRotation_) * q, localScale_);
}

void Transform::Translate(const Vec3& delta, bool relativeToSelf) {
    // Going through TransformDirection keeps the distance in world units, whatever the object's or
    // its parents' scale.
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulers, bool relativeToSelf) {
    Quat q = Quat::Euler(eulers);
    if (relativeToSelf) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = Quat::AngleAxis(degrees, axis);
    // The offset from the point is turned and added back: a half turn about y around (1, 0, 0)
    // takes (3, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 dir = worldPoint - position();
    // Within about 1e-6 units of the target there is no usable direction, so the current rotation
    // is kept.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vec3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent's matrix stands on the left so that the local transform is applied to a point
    // first.
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().Inverse();
}

}  // namespace engine
