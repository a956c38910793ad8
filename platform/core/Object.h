#pragma once
// Identity for scene objects and components, and the weak handle that refers to them.
//
// Every Object owns a slot in one process-wide table. The slot's generation changes when
// the object is destroyed, so a Ref taken earlier reads empty from then on, even if the
// slot has been reused by a newer object.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

namespace detail {
struct SlotTable {
    std::vector<uint32_t> generations;  // index 0 is never handed out: a zero slot means "no object"
    std::vector<uint32_t> freeSlots;
    SlotTable() : generations(1, 0) {}
    uint32_t Acquire();
    void Release(uint32_t slot);
};
SlotTable& Slots();
}  // namespace detail

class Object {
public:
    Object() : slot_(detail::Slots().Acquire()), generation_(detail::Slots().generations[slot_]) {}
    // A copy is a new object with an identity of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { detail::Slots().Release(slot_); }

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

// Weak reference to an Object (or a class derived from it). Reads as empty once the target is
// destroyed. Cheap to copy; never owns.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: an empty handle reads naturally as nullptr
    Ref(T* p) { Reset(p); }  // NOLINT: taking a handle of a live object is the common case
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {  // NOLINT
        Reset(o.get());
    }

    T* get() const {
        return (ptr_ != nullptr && detail::Slots().generations[slot_] == generation_) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // True when the handle once pointed at something that has since been destroyed.
    bool expired() const { return ptr_ != nullptr && get() == nullptr; }
    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (p != nullptr) {
            const Object* o = p;
            slot_ = o->slot();
            generation_ = o->generation();
        } else {
            slot_ = 0;
            generation_ = 0;
        }
    }
    // The raw pointer stored, live or not; only for identity comparisons (remapping).
    T* raw() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace platform
