// Ref<T>: a weak, generation-checked handle to a GameObject or a Component (anything derived from Object).
// Store Refs, never raw pointers, in anything that outlives the current call: fields that point at other objects,
// timers, callbacks, statics such as a screen's "instance", answers from the server.
//
// A Ref reads as null once its target is destroyed: at the end of the frame for Destroy, at once for
// DestroyImmediate. Copying is cheap (two integers). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            index = target->handleIndex();
            generation = target->handleGeneration();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : index(other.index), generation(other.generation) {}

    // The target, or null when there is none or it has been destroyed.
    T* Get() const {
        if (index == 0 || index >= detail::handleSlots.size()) return nullptr;
        const auto& slot = detail::handleSlots[index];
        return slot.generation == generation ? static_cast<T*>(slot.object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { index = generation = 0; }

    // Two Refs are equal when they were made from the same object (also after it is gone).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return index == o.index && generation == o.generation;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    template <class U>
    friend class Ref;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

}  // namespace engine
