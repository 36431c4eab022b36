# The race cameras' tests (the race fixture's source comes with the HUD's list in the same executable).
list(APPEND RINGROAD_RACEPRESENTATION_TEST_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/ChaseRigTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/CarObserverTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/CountDownRaceTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/EnvCameraTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ReplayCamerasTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/TracksideCamerasTest.cpp
     ${PROJECT_SOURCE_DIR}/tests/race/track/TrackTestSupport.cpp)
