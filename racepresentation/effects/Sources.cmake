# The race's small effects: the nitro flames.
list(APPEND RINGROAD_RACEPRESENTATION_SOURCES ${CMAKE_CURRENT_LIST_DIR}/NitroFire.cpp)
