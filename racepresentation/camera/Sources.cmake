# The race cameras: the chase camera, the scripted count-down and finish shots and the replay's trackside cameras.
list(APPEND RINGROAD_RACEPRESENTATION_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/ChaseRig.cpp
     ${CMAKE_CURRENT_LIST_DIR}/CarObserver.cpp
     ${CMAKE_CURRENT_LIST_DIR}/CamShake.cpp
     ${CMAKE_CURRENT_LIST_DIR}/EnvCamera.cpp
     ${CMAKE_CURRENT_LIST_DIR}/TracksideCameraManager.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ChaseCamera.cpp)
