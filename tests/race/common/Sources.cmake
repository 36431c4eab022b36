list(APPEND RINGROAD_RACE_TEST_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/common/RaceConfigTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/RaceConstTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/RaceRegisterTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/RaceUtilsTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/RandomPropTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/ZorEngineDataTest.cpp
)
