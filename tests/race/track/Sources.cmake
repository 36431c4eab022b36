list(APPEND RINGROAD_RACE_TEST_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/track/StillFrameTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackContentLintTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackDressingTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackLayoutTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/TrackTestSupport.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorRaceWayAwarenessTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/track/ZorRaceWayTest.cpp
)
