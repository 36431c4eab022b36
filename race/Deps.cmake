# What the race library links. Add to it rather than replacing it.
set(RINGROAD_RACE_DEPS ringroad_engine_core ringroad_engine_store)
foreach(dep ringroad_engine_physics ringroad_engine_render ringroad_engine_audio ringroad_profile ringroad_platform ringroad_catalogue)
  if(TARGET ${dep})
    list(APPEND RINGROAD_RACE_DEPS ${dep})
  endif()
endforeach()
# The cars' models are built from the shared mesh helpers.
if(TARGET ringroad_assets)
  list(APPEND RINGROAD_RACE_DEPS ringroad_assets)
endif()
# The recording is packed with LZMA for the game server.
find_package(LibLZMA REQUIRED)
list(APPEND RINGROAD_RACE_DEPS LibLZMA::LibLZMA)
