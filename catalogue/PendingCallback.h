// The completion callback a record keeps while a purchase of it is pending. Records live for the whole run
// but the screen that asked may not: the callback is held with a liveness test of the screen's controller,
// and a callback whose screen is gone is dropped instead of called.
#pragma once

#include <functional>
#include <utility>

#include "catalogue/StoreUI.h"

namespace content {

class PendingCallback {
public:
    // Holds `callback` (which may be empty) for the controller `parent` (which may be none). A purchase counts
    // as pending from here until Fire or Clear, even with an empty callback.
    void Set(services::AbstractController* parent, services::ClickDelegate callback) {
        fn = std::move(callback);
        alive = LivenessOf(parent);
        set = true;
    }
    bool IsSet() const { return set; }
    // Calls the callback once with no object, when its screen is still there, and forgets it either way.
    void Fire() {
        if (!set) return;
        services::ClickDelegate call = std::move(fn);
        const bool screenThere = !alive || alive();
        Clear();
        if (call && screenThere) call(nullptr);
    }
    void Clear() {
        fn = nullptr;
        alive = nullptr;
        set = false;
    }

private:
    services::ClickDelegate fn;
    std::function<bool()> alive;
    bool set = false;
};

}  // namespace content
