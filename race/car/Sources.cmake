list(APPEND RINGROAD_RACE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/car/AbstractDriver.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/CarFacotry.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/CarLightRotation.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/CarModels.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/CarSpawn.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/DriverAuto.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/DriverPlayer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/RaceCarHost.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/ZorA1.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/ZorB1.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/ZorCar.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/ZorCar_AI.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/ZorCar_Hero.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/car/ZorH1.cpp
)

# The contact-sheet tool links the whole race library, so it is defined once that target exists.
function(ringroad_car_pictures_tool)
  if(TARGET ringroad_race AND TARGET ringroad_engine_desktop)
    add_executable(ringroad_car_pictures ${CMAKE_CURRENT_SOURCE_DIR}/car/CarPictures.cpp)
    target_link_libraries(ringroad_car_pictures PRIVATE ringroad_race ringroad_engine_desktop)
  endif()
endfunction()
cmake_language(DEFER CALL ringroad_car_pictures_tool)
