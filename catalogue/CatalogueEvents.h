// The once-only analytics events the garage's records send: the first upgrade and the first paint. They go to
// the analytics catalogue unless a test installs its own senders to watch them.
#pragma once

#include <functional>

namespace content {

// Sends the first-upgrade event unless it was sent before on this install.
void CheckFirstCarUpView();
// Sends the first-paint event unless it was sent before on this install.
void CheckFirstCarPaintView();

struct CatalogueEventHooks {
    std::function<void()> firstCarUpView;
    std::function<void()> firstCarPaintView;
};
// Replaces the senders (for tests); empty members restore the analytics catalogue's.
void SetCatalogueEventHooks(CatalogueEventHooks hooks);

}  // namespace content
