# The race HUD's tests: input, effects and headless races in the presentation's test executable; the drawn HUD in
# one of its own that runs under a display.
list(APPEND RINGROAD_RACEPRESENTATION_TEST_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/RaceKeysTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ScreenEffectsTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/HudWidgetsTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/HudRaceTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/PrizeMatchExitTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/HintPanelsTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ScreenOverlaysTest.cpp
     ${PROJECT_SOURCE_DIR}/tests/race/control/RaceTestSupport.cpp)

ringroad_test(ringroad_racepresentation_hud_display_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HudDrawnTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RaceMomentsDrawnTest.cpp
  DEPS ringroad_racepresentation ringroad_engine_desktop ringroad_test_support ringroad_assets
  LABELS display
)
