list(APPEND RINGROAD_RACE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/CompressAndDecompress.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/GhostGameSetup.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/GhostSampleState.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/Playback.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/RaceGhostFlow.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/RaceGhostManager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/ZorCarRecode.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/replay/ZorCar_Ghost.cpp
)
