// The window backend of the ringroad executable: registers the window setup (SDL window, GL renderer, sound,
// input). main() calls RegisterDesktop before Main.
#pragma once

namespace ringroad::app {

// Registers the window setup that Main runs when a window is wanted.
void RegisterDesktop();

// The exit code the window backend asks for (a screenshot that could not be written gives 1).
int DesktopExitCode();

}  // namespace ringroad::app
