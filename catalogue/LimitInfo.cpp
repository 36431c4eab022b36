/*
 * Fetches the hint by its text id on each call and stores no string in the record.
 */
#include "catalogue/LimitInfo.h"

#include "catalogue/CatalogueText.h"

const std::string& LimitInfo::Hint() const {
    return content::Text(mStringId);
}
