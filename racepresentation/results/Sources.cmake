# The result rules, the result screen and the pause screen, and the HUD that opens them.
list(APPEND RINGROAD_RACEPRESENTATION_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResultRules.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ResultTexts.cpp ${CMAKE_CURRENT_LIST_DIR}/ResultScreen.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ResultHud.cpp
     ${CMAKE_CURRENT_LIST_DIR}/PauseScreen.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ResultPreview.cpp)
list(APPEND RINGROAD_RACEPRESENTATION_DEPS ringroad_catalogue)
