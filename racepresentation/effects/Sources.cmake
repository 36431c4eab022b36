# The race's effects: the nitro flames and the effect templates of the cars.
list(APPEND RINGROAD_RACEPRESENTATION_SOURCES ${CMAKE_CURRENT_LIST_DIR}/NitroFire.cpp
     ${CMAKE_CURRENT_LIST_DIR}/RaceEffects.cpp
     ${CMAKE_CURRENT_LIST_DIR}/SmallEffects.cpp)
