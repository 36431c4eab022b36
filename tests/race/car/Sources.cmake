list(APPEND RINGROAD_RACE_TEST_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/car/CarTestSupport.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/CarMotionTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/CachedTurnTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/AIRaceTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/ManualDriveTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/RaceCarTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/EffectsByQualityTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/DriverTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/CarFactoryTest.cpp
)
