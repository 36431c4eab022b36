list(APPEND RINGROAD_RACEPRESENTATION_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EngineSoundControllerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuSoundsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultSoundsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundControllerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TenSecondsCountDownTest.cpp
)

# The race's whole mix rendered to a file and measured: an end-to-end test with its own label.
ringroad_test(ringroad_race_sound_e2e_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/RaceMixTest.cpp
              DEPS ringroad_racepresentation ringroad_test_support LABELS e2e)
