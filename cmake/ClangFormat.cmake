# The "format" target: clang-format over every C++ source and header of the tree, in place.
find_program(PORLU_CLANG_FORMAT NAMES clang-format-14 clang-format)
if(PORLU_CLANG_FORMAT)
  file(GLOB_RECURSE PORLU_FORMAT_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/api/*.cpp" "${CMAKE_SOURCE_DIR}/api/*.h"
    "${CMAKE_SOURCE_DIR}/app/*.cpp" "${CMAKE_SOURCE_DIR}/app/*.h"
    "${CMAKE_SOURCE_DIR}/config/*.cpp" "${CMAKE_SOURCE_DIR}/config/*.h"
    "${CMAKE_SOURCE_DIR}/tests/*.cpp" "${CMAKE_SOURCE_DIR}/tests/*.h"
    "${CMAKE_SOURCE_DIR}/bench/*.cpp" "${CMAKE_SOURCE_DIR}/bench/*.h"
    "${CMAKE_SOURCE_DIR}/fuzz/*.cpp" "${CMAKE_SOURCE_DIR}/fuzz/*.h"
    "${CMAKE_SOURCE_DIR}/tools/*.cpp" "${CMAKE_SOURCE_DIR}/tools/*.h")
  add_custom_target(format
    COMMAND "${PORLU_CLANG_FORMAT}" -i --style=file ${PORLU_FORMAT_SOURCES}
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    COMMENT "Formatting the sources with clang-format"
    VERBATIM)
else()
  add_custom_target(format COMMAND "${CMAKE_COMMAND}" -E echo "clang-format is not installed" VERBATIM)
endif()
