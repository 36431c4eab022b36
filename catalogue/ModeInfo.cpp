/*
 * Fetches name and description by text id on each call and stores no string.
 */
#include "catalogue/ModeInfo.h"

#include "catalogue/CatalogueText.h"

const std::string& ModeInfo::ModeName() const {
    return content::Text(mNameStringId);
}

const std::string& ModeInfo::Desc() const {
    return content::Text(mDescStringId);
}
