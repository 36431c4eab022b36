# The result rules and screen, the pause screen, and whole races ending on the result screen, seen and unseen
# (the race test support comes in with the HUD's tests).
list(APPEND RINGROAD_RACEPRESENTATION_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResultRulesTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ResultTextsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ResultRaceTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/PauseScreenTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ResultScreenTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/UnseenRaceTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ResultAnalyticsTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ResultStampsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ResultControllerTest.cpp)

# A career race from launch to its result screen, with the events it reports read from the game's log.
ringroad_test(ringroad_results_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CareerRaceEventsTest.cpp
  DEPS ringroad_frontend ringroad_test_support
  LABELS e2e
)
