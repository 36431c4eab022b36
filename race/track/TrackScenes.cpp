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
            TrackArt* art = d ? TrackBuilder::Build(*d) : nullptr;
            if (art && ExtrasSlot()) ExtrasSlot()(*art);
        });
    }
}

void TrackScenes::SetExtras(Extras extras) {
    ExtrasSlot() = std::move(extras);
}
