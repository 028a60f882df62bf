# Shared build settings and the helpers every folder uses.

add_library(ziprail_warnings INTERFACE)
target_compile_options(ziprail_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# The debug and clang presets (the ones the test command builds) turn warnings into errors, so a
# warning cannot land unnoticed; the other presets keep them warnings (a newer compiler's new
# warning should not stop a release or a fuzzing run).
option(ZIPRAIL_WERROR "Treat compiler warnings as errors" OFF)
if(ZIPRAIL_WERROR)
  target_compile_options(ziprail_warnings INTERFACE -Werror)
endif()

# zr_engine_module(NAME DEPS dep...) builds engine/NAME/*.cpp into the static
# library engine_NAME. Sources are globbed so adding a file never needs a CMake edit.
function(zr_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(sources)
    add_library(engine_${name} STATIC ${sources})
    target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(engine_${name} PUBLIC ${ARG_DEPS} PRIVATE ziprail_warnings ${ARG_PRIVATE_DEPS})
  else()
    add_library(engine_${name} INTERFACE)
    target_include_directories(engine_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(engine_${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(engine::${name} ALIAS engine_${name})
endfunction()

# zr_test_folder(DIR LIBS lib...) makes one GoogleTest executable of DIR/*.cpp,
# named after the folder (tests/engine/core -> test_engine_core).
function(zr_test_folder dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target "test_${dir}")
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} ziprail_test_support GTest::gtest GTest::gmock ziprail_warnings)
  # gtest.h alone takes longer to compile than most test files: it is compiled once, with the
  # test support library, and every test executable reuses that.
  target_precompile_headers(${target} REUSE_FROM ziprail_test_support)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "ZIPRAIL_RESOURCES=${PROJECT_SOURCE_DIR}/resources"
    DISCOVERY_TIMEOUT 60)
endfunction()
