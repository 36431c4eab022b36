// What the catalogue's records need of the screens, in one place: the click-callback type, the controller a
// purchase comes from, a toast under the "PanelRoot" panel, and a test of whether a screen is still there.
#pragma once

#include <functional>
#include <string>

#include "profile/services/UIServices.h"

namespace content {

// Shows `msg` as a short message under the object tagged "PanelRoot"; answers how long it shows, in seconds.
float Toast(const std::string& msg);

// A test that answers whether the controller `parent` still exists (its component not destroyed); always true
// for no parent.
std::function<bool()> LivenessOf(services::AbstractController* parent);

}  // namespace content
