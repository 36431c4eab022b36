# The in-race tutorial: its step rules, the drift judge and headless races on the tutorial levels.
list(APPEND RINGROAD_RACEPRESENTATION_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/RaceTutorialTest.cpp)
