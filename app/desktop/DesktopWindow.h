// The window backend of the ringroad executable: registers the window setup (SDL window, GL renderer, sound,
// input) and the 3D demo flow. main() calls RegisterDesktop before Main.
#pragma once

namespace ringroad::app {

// Registers the headless demo flow, then the window setup and the 3D demo flow "drive", which becomes the default.
void RegisterDesktop();

// The exit code the window backend asks for (a screenshot that could not be written gives 1).
int DesktopExitCode();

}  // namespace ringroad::app
