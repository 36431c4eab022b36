# The race effects' tests.
list(APPEND RINGROAD_RACEPRESENTATION_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/CarParticlesTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/NitroFireTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RaceEffectsTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/RacerCardTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SmallEffectsTest.cpp)
