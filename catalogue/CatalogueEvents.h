// The analytics events the garage's records send: the first upgrade and the first paint (once only), and each
// paint bought. They go to
// the analytics catalogue unless a test installs its own senders to watch them.
#pragma once

#include <functional>

namespace content {

// Sends the first-upgrade event unless it was sent before on this install.
void CheckFirstCarUpView();
// Sends the first-paint event unless it was sent before on this install.
void CheckFirstCarPaintView();

// Sends the paint-purchase event: the car's global id and the paint's, as "carGid_paintGid".
void PaintBought(int carGid, int paintGid);

struct CatalogueEventHooks {
    std::function<void()> firstCarUpView;
    std::function<void()> firstCarPaintView;
    std::function<void(int carGid, int paintGid)> paintBought;
};
// Replaces the senders (for tests); empty members restore the analytics catalogue's.
void SetCatalogueEventHooks(CatalogueEventHooks hooks);

}  // namespace content
