// How the catalogue turns its text ids into texts: the lookup in the current language. Texts with numbered
// placeholders are filled with the profile's Format (profile/Format.h).
#pragma once

#include <string>

#include "profile/text/i18n.h"

namespace content {

// The text of `id` in the current language (the text table's own object).
inline const std::string& Text(int id) {
    return i18n::GetString(id);
}

}  // namespace content
