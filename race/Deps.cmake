# What the race library links. Every one of them is required: the race cannot be built without physics, rendering,
# sound, the profile, the platform, the catalogue and the shared art, so a missing one stops the configure here
# rather than as unresolved symbols at the link. Add to the list rather than replacing it.
set(RINGROAD_RACE_DEPS ringroad_engine_core ringroad_engine_store)
foreach(dep ringroad_engine_physics ringroad_engine_render ringroad_engine_audio ringroad_profile ringroad_platform
            ringroad_catalogue ringroad_assets)
  if(NOT TARGET ${dep})
    message(FATAL_ERROR "race: the library ${dep} is missing (its folder was not configured before race/); "
                        "the race needs it")
  endif()
  list(APPEND RINGROAD_RACE_DEPS ${dep})
endforeach()
