list(APPEND RINGROAD_FRONTEND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CommonScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommonSceneAdsHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CarShow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CarScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExamList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SwipePager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageStrip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackPicture.cpp
)

# A tool that writes the seven track pictures side by side into one PNG, for people to look at them:
#   ringroad_track_picture_sheet docs/screenshots/frontend/track-pictures.png
set(RINGROAD_FRONTEND_COMMON_DIR ${CMAKE_CURRENT_LIST_DIR})
function(ringroad_track_picture_sheet_tool)
  if(TARGET ringroad_frontend)
    add_executable(ringroad_track_picture_sheet ${RINGROAD_FRONTEND_COMMON_DIR}/TrackPictureSheet.cpp)
    target_link_libraries(ringroad_track_picture_sheet PRIVATE ringroad_frontend)
  endif()
endfunction()
cmake_language(DEFER CALL ringroad_track_picture_sheet_tool)
