list(APPEND RINGROAD_RACE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/CarCamera.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/LapFont.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/LapFontBanners.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/RacePresentation.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/RaceUI.cpp
)
