/*
 * Resolves the stored text id to the track's name at each call.
 */
#include "catalogue/TrackInfo.h"

#include "catalogue/CatalogueText.h"

const std::string& TrackInfo::TrackName() const {
    return content::Text(mTrackNameStringId);
}
