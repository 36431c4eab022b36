# Helpers that keep each folder's CMakeLists.txt short and uniform.

# ringroad_library(<target> SOURCES <files...> [DEPS <targets or libs...>] [PRIVATE_DEPS <...>])
# One static library per folder. Headers are included from the project root: #include "engine/core/GameObject.h".
function(ringroad_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# ringroad_test(<target> SOURCES <files...> DEPS <...> [LABELS <labels...>])
# One GoogleTest executable per folder; every test case becomes a CTest test.
# The label "display" marks tests that need an X display (scripts/test provides Xvfb).
function(ringroad_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set(props ENVIRONMENT "RINGROAD_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# GCC 12 reports -Wrestrict from inside the standard library's std::string once inlining is aggressive (the Release
# build's -O3): a known regression of that compiler, in code that is not ours (GCC 13 no longer reports it). With
# warnings as errors it would stop the Release build, so the warning is off for GCC 12 only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
