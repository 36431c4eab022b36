# The in-race tutorial of the first races and its steps.
list(APPEND RINGROAD_RACEPRESENTATION_SOURCES ${CMAKE_CURRENT_LIST_DIR}/TutorialSteps.cpp
     ${CMAKE_CURRENT_LIST_DIR}/RaceTutorial.cpp)
