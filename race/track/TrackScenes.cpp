/*
 * Registers a scene builder for each catalogue track, which builds the track and then runs one
 * shared hook on the result. Each builder keeps only the scene name and looks the description up
 * again when it runs.
 */
#include "race/track/TrackScenes.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "race/track/TrackArt.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackCatalogue.h"

namespace {
TrackScenes::Extras& ExtrasSlot() {
    static TrackScenes::Extras extras;
    return extras;
}
}  // namespace

void TrackScenes::Register() {
    for (const TrackDescription& desc : TrackCatalogue::All()) {
        const std::string name = desc.sceneName;
        engine::SceneManager::Register(name, [name] {
            const TrackDescription* d = TrackCatalogue::Find(name);
            // The track is most of the scene's build; what the race adds to it is the rest.
            TrackArt* art = d ? TrackBuilder::Build(
                                    *d, [](float share) { engine::SceneManager::ReportBuildProgress(share * 0.9f); })
                              : nullptr;
            // The hook is read at build time, so SetExtras may come after Register but must
            // precede the scene's build.
            if (art && ExtrasSlot()) ExtrasSlot()(*art);
            engine::SceneManager::ReportBuildProgress(1.f);
        });
    }
}

void TrackScenes::SetExtras(Extras extras) {
    ExtrasSlot() = std::move(extras);
}
