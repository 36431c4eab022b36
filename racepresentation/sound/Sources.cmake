# The race's sound: the engine sound model, the race sound service and the ten-second count-down; the menus'
# music and click templates.
list(APPEND RINGROAD_RACEPRESENTATION_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EngineSoundController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuSounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TenSecondsCountDown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiOneShots.cpp
)
