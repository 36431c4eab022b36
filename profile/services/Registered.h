// The slot that holds the one implementation of a service interface that a higher layer of the game registers at
// start-up. Until something registers, the interface's own class serves: its operations are harmless defaults
// (nothing shown, nothing created, empty answers), so lower layers and their tests run without the higher ones.
#pragma once

#include <memory>
#include <utility>

namespace services {

template <class Service>
class Registered {
public:
    // The registered implementation, or the default one.
    static Service& Get() {
        auto& slot = Slot();
        if (!slot) slot = std::make_unique<Service>();
        return *slot;
    }
    // Replaces the implementation; none puts the default back.
    static void Register(std::unique_ptr<Service> impl) { Slot() = std::move(impl); }
    static void ResetForTests() { Slot().reset(); }

private:
    static std::unique_ptr<Service>& Slot() {
        static std::unique_ptr<Service> slot;
        return slot;
    }
};

}  // namespace services
