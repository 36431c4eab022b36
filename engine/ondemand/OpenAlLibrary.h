// libopenal, opened on first need. The sound device asks it first, so a machine without OpenAL plays silently with
// a warning instead of ending at the first sound call.
#pragma once

#include "engine/ondemand/SharedLibrary.h"

namespace engine {

// The process-wide handle to libopenal; OpenAlLibrary().Open() answers whether sound can be had at all.
SharedLibrary& OpenAlLibrary();

}  // namespace engine
