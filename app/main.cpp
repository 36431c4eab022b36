// The ringroad executable. All start-up lives in AppMain; the window backend plugs in through RegisterDesktop.
#include "app/AppMain.h"
#include "app/desktop/DesktopWindow.h"

int main(int argc, char** argv) {
    ringroad::app::RegisterDesktop();
    const int code = ringroad::app::Main(argc, argv);
    return code != 0 ? code : ringroad::app::DesktopExitCode();
}
