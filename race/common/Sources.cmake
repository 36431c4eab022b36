list(APPEND RINGROAD_RACE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/common/RaceConfig.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/RaceConst.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/RaceRegister.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/RaceUtils.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/RandomProp.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/VehicleInfo.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/ZorEngineData.cpp
)
