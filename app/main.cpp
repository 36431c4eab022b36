// The ringroad executable. All start-up lives in AppMain so the window backend can plug in without touching this.
#include "app/AppMain.h"

int main(int argc, char** argv) { return ringroad::app::Main(argc, argv); }
