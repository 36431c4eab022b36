list(APPEND RINGROAD_RACE_TEST_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceTestSupport.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/BottlesAndSetUpTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceRulesTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceShowTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceStaticsTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/StatusMachineTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/StrategyTest.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/WholeRaceTest.cpp
)
