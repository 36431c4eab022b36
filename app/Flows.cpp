// The flows the executable can start. A new flow (a screen gallery, the start-up screens) adds its line here;
// the last one that is not chosen only by name starts when no --flow or --race is given.
#include "app/AppMain.h"
#include "frontend/Frontend.h"
#include "frontend/common/CommonScene.h"
#include "online/Online.h"
#include "online/rankings/RankingsFlow.h"
#include "racepresentation/results/ResultPreview.h"
#include "ui/gallery/WidgetGallery.h"

namespace ringroad::app {

// Order matters only among flows not marked as chosen by name. Calling this again keeps the order,
// because RegisterFlow replaces an entry of the same name in its place.
void RegisterBuiltInFlows() {
    RegisterRaceFlow();
    RegisterDriveFlow();
    RegisterFlow({ui::gallery::FLOW_NAME, ui::gallery::FLOW_DESCRIPTION,
                  [](const AppOptions&) {
                      ui::gallery::StartGallery();
                      return true;
                  },
                  true});
    RegisterFlow({online::FLOW_RANKINGS, online::FLOW_RANKINGS_DESCRIPTION,
                  [](const AppOptions&) {
                      online::StartRankings();
                      return true;
                  },
                  true});
    // The name is captured by value because the start function runs long after this loop variable
    // is gone.
    for (const char* name :
         {results::PREVIEW_WIN, results::PREVIEW_REWARDS, results::PREVIEW_LOSS, results::PREVIEW_PAUSE}) {
        RegisterFlow({name, "the result or pause screen filled with a fixed race",
                      [name](const AppOptions&) { return results::StartPreview(name); }, true});
    }
    // The onlyByName flag is left at false here, unlike in the other entries, which makes this the
    // default flow.
    RegisterFlow({frontend::FLOW_NAME, frontend::FLOW_DESCRIPTION, [](const AppOptions&) {
                      frontend::StartGame();
                      return true;
                  }});
    RegisterFlow({frontend::FLOW_COMMON,
                  "the level map, or with --race <level id> the car screen for that level; races from the menus",
                  [](const AppOptions& options) {
                      // The level is -1 when no --race was given. ParseOptions also sets the flow
                      // to "race" on --race, so --flow must come after it on the command line to
                      // reach this screen with a level. The second argument is true only when
                      // neither --autopilot nor --headless is set, the same test the race flow
                      // uses for a player at the wheel.
                      frontend::StartCommonScene(options.raceLevel, !(options.autopilot || options.headless));
                      return true;
                  },
                  true});
    RegisterFlow({online::FLOW_PRIZE_RACES, online::FLOW_PRIZE_RACES_DESCRIPTION,
                  [](const AppOptions&) {
                      online::StartPrizeRaces();
                      return true;
                  },
                  true});
}

}  // namespace ringroad::app
