# The result rules, the result screen and the pause screen, and the HUD that opens them.
list(APPEND RINGROAD_RACEPRESENTATION_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResultRules.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ResultTexts.cpp ${CMAKE_CURRENT_LIST_DIR}/NewResultView.cpp
     ${CMAKE_CURRENT_LIST_DIR}/NewResultController.cpp ${CMAKE_CURRENT_LIST_DIR}/ResultAnalytics.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ResultStamps.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ResultHud.cpp
     ${CMAKE_CURRENT_LIST_DIR}/NewPauseController.cpp
     ${CMAKE_CURRENT_LIST_DIR}/NewPauseView.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ResultPreview.cpp)
list(APPEND RINGROAD_RACEPRESENTATION_DEPS ringroad_catalogue)
