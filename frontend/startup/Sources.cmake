# The splash and preload scenes and the screen ratios; the small scene scripts of the start-up (the orbit camera,
# the logo timers).
list(APPEND RINGROAD_FRONTEND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/StartupScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Move.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logo.cpp
)
