# The main menu, its settings dialog and the daily sign-in.
list(APPEND RINGROAD_FRONTEND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuBackdrop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SignIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SignInCalendar.cpp
)
