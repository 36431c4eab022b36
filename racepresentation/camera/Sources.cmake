# The race cameras: the chase camera and the scripted count-down and finish shots.
list(APPEND RINGROAD_RACEPRESENTATION_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/ChaseRig.cpp
     ${CMAKE_CURRENT_LIST_DIR}/CarObserver.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ReplayCuts.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ChaseCamera.cpp)
