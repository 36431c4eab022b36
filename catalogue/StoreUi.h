// What the catalogue's records need of the screens: the click-callback type, the controller a purchase comes
// from, a toast under the "PanelRoot" panel, and whether a screen is still there. One place, so that the
// records do not depend on how the UI layer builds these.
#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}
class AbstractController;

// The callback of a button and of every completion or failure; called with the object that raised it, or none.
using ClickDelegate = std::function<void(engine::GameObject*)>;

namespace content {

// Shows `msg` as a short message under the object tagged "PanelRoot"; answers how long it shows, in seconds.
float Toast(const std::string& msg);

// A test that answers whether `parent` still exists; always true for no parent.
std::function<bool()> LivenessOf(AbstractController* parent);

// Replaces the toast (tests count toasts and set the time; the UI layer installs the real one). An empty
// function restores the default, which logs the text and answers 0.
using ToastHook = std::function<float(const std::string&)>;
void SetToastHook(ToastHook hook);
// Replaces the liveness test of controllers; an empty function restores the default (always alive).
using LivenessHook = std::function<std::function<bool()>(AbstractController*)>;
void SetLivenessHook(LivenessHook hook);

}  // namespace content
