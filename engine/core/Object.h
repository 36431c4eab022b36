// The base of everything in a scene that a weak handle (Ref<T>) can point at: game objects and components.
//
// Each live Object holds a slot in one process-wide handle table; the slot's generation changes when the object goes,
// so every Ref to it reads as null from then on, even if the slot is reused.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Slot 0 is never used, so a zero index means "no object". Main thread only. Both vectors are constant-initialised
// (empty), so an Object made during static initialisation anywhere still finds them ready.
inline std::vector<HandleSlot> handleSlots;
inline std::vector<std::uint32_t> freeHandleSlots;
}  // namespace detail

class Object {
public:
    virtual ~Object() { ReleaseHandle(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t handleIndex() const { return handle; }
    std::uint32_t handleGeneration() const { return generation; }

protected:
    Object() {
        if (!detail::freeHandleSlots.empty()) {
            handle = detail::freeHandleSlots.back();
            detail::freeHandleSlots.pop_back();
        } else {
            if (detail::handleSlots.empty()) detail::handleSlots.emplace_back();
            handle = static_cast<std::uint32_t>(detail::handleSlots.size());
            detail::handleSlots.emplace_back();
        }
        auto& slot = detail::handleSlots[handle];
        slot.object = this;
        generation = slot.generation;
    }
    // Makes every Ref to this object read null from now on. Called when the object leaves the scene, which for
    // DestroyImmediate is before its memory goes.
    void ReleaseHandle() {
        if (handle == 0) return;
        auto& slot = detail::handleSlots[handle];
        slot.object = nullptr;
        ++slot.generation;
        detail::freeHandleSlots.push_back(handle);
        handle = 0;
    }

private:
    std::uint32_t handle = 0;
    std::uint32_t generation = 0;
};

}  // namespace engine
