# The splash and preload scenes and the screen ratios.
list(APPEND RINGROAD_FRONTEND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/StartupScenes.cpp
)
