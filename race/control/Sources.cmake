list(APPEND RINGROAD_RACE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/control/DrivenCar.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/NitroPoint_Manager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceManager.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceMode.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceParts.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceResource.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceSession.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceStatics.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/RaceStatusItem.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/StandInRacer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/control/StrategyManager.cpp
)
