# Checks that the tests wait through porlu::test::waitFor, never QTest::qWaitFor: its limit is not stretched for a
# busy machine (tests/support/test_patience.h), so a test written with it passes alone and fails in the suite.
#
#   cmake -DSOURCE_DIR=<tests folder> -P cmake/check_test_waits.cmake
#
# Reads every .cpp and .h under SOURCE_DIR except test_patience.h and the checks' fixtures (folders named
# *_fixture below SOURCE_DIR), skipping // comments; prints each use as `<file>:<line>` and fails.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "test wait check: give -DSOURCE_DIR=<tests folder>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
list(SORT sources)
set(found "")
foreach(source ${sources})
  get_filename_component(name "${source}" NAME)
  if(name STREQUAL "test_patience.h" OR source MATCHES "(^|/)[^/]*_fixture/")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "QTest::qWaitFor[ \t]*\\(")
      list(APPEND found "${source}:${number}")
    endif()
  endforeach()
endforeach()
if(found)
  foreach(use ${found})
    message(NOTICE "${use}: QTest::qWaitFor (use porlu::test::waitFor, whose limit stretches)")
  endforeach()
  list(LENGTH found count)
  message(FATAL_ERROR "test wait check: ${count} wait(s)")
endif()
message(STATUS "test wait check: ${SOURCE_DIR} waits through porlu::test::waitFor")
