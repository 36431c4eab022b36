list(APPEND RINGROAD_RACE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackBuilder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackCatalogue.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackLayout.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackMinimap.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackScenes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorRaceWay.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorRaceWayAwareness.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorSection.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorSectionLine.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorSectionManager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorSectionTurn.cpp
)
