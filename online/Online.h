// The online folder's one start-up call: it registers the client behind the profile's online seam.
#pragma once

namespace online {

void RegisterAll();

}  // namespace online
