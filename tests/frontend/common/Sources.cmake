list(APPEND RINGROAD_FRONTEND_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommonSceneTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/CarScreenTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ExamListTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/ShowroomTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/RoutesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TrackPictureTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/PageStripTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LevelCarouselTest.cpp)
