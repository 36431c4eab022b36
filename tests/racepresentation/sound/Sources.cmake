list(APPEND RINGROAD_RACEPRESENTATION_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EngineSoundControllerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuSoundsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultSoundsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundControllerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TenSecondsCountDownTest.cpp
)

# A whole race's mix rendered to a file and measured. The race is started by a call in the test's process, not
# through the game's menus or its executable: an integration test, labelled so (e2e is for the game driven as a
# player drives it).
ringroad_test(ringroad_race_sound_mix_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/RaceMixTest.cpp
              DEPS ringroad_racepresentation ringroad_test_support LABELS integration)
