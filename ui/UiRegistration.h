// The UI framework's one start-up call: registers its templates ("Prefab/Component/...", "Prefab/View/...",
// "Prefab/Particle/...") by resource path and its side of the services seam (toasts, the not-enough-coins dialog,
// click binding of widgets built on the seam's bases). Safe to call more than once (a later call re-registers).
#pragma once

namespace ui {

void RegisterUi();

}  // namespace ui
