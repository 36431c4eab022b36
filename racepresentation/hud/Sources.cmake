# The race HUD, the race input and the screen effects.
list(APPEND RINGROAD_RACEPRESENTATION_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/RaceKeys.cpp
     ${CMAKE_CURRENT_LIST_DIR}/RaceUIBase.cpp
     ${CMAKE_CURRENT_LIST_DIR}/RaceHud.cpp
     ${CMAKE_CURRENT_LIST_DIR}/AwardHintWidget.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ScreenOverlays.cpp
     ${CMAKE_CURRENT_LIST_DIR}/HudWidgets.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ScreenEffects.cpp)
list(APPEND RINGROAD_RACEPRESENTATION_DEPS ringroad_profile ringroad_platform)
