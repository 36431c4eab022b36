# The race's effects: the nitro flames, the effect templates of the cars, and the smoke, dust and sparks watcher.
list(APPEND RINGROAD_RACEPRESENTATION_SOURCES ${CMAKE_CURRENT_LIST_DIR}/CarParticles.cpp
     ${CMAKE_CURRENT_LIST_DIR}/NitroFire.cpp ${CMAKE_CURRENT_LIST_DIR}/RaceEffects.cpp
     ${CMAKE_CURRENT_LIST_DIR}/SmallEffects.cpp)
