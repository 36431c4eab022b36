// The once-only analytics events the garage's records send: the first upgrade and the first paint. The
// platform layer installs the real senders; until then (and in tests that do not care) nothing is sent.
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
// Installs the senders; empty members send nothing.
void SetCatalogueEventHooks(CatalogueEventHooks hooks);

}  // namespace content
