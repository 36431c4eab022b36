list(APPEND RINGROAD_RACE_TEST_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/LapBannerTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/RacePresentationTest.cpp
)
