list(APPEND RINGROAD_RACE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackBuilder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackBuildings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackCatalogue.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackDressing.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackLayout.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackMinimap.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackScenes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TracksideCameras.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorRaceWay.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorRaceWayAwareness.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorSection.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorSectionLine.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorSectionManager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorSectionTurn.cpp
)

# The track picture tool links the whole race library, so it is defined once that target exists.
function(ringroad_track_pictures_tool)
  if(TARGET ringroad_race AND TARGET ringroad_engine_desktop)
    add_executable(ringroad_track_pictures ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackPictures.cpp)
    target_link_libraries(ringroad_track_pictures PRIVATE ringroad_race ringroad_engine_desktop)
  endif()
endfunction()
cmake_language(DEFER CALL ringroad_track_pictures_tool)
