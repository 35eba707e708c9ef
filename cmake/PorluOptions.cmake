# Warnings and sanitizers for every target of the tree; the program's own code also gets Qt's strict
# string and keyword defines (tests keep the plain literals that data tables read best with).
add_library(porlu_warnings INTERFACE)
target_compile_options(porlu_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual>
  $<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<COMPILE_LANGUAGE:CXX>>:-Wold-style-cast>
  # Designated initializers leave members at their defaults on purpose.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>)
if(PORLU_ASAN)
  target_compile_options(porlu_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(porlu_warnings INTERFACE -fsanitize=address,undefined)
endif()

option(PORLU_WERROR "Treat warnings as errors (the test build that CI runs)" OFF)
if(PORLU_WERROR)
  # GCC 12 reports maybe-uninitialized inside Qt's own headers at -O1; it stays a warning.
  target_compile_options(porlu_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Werror>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=maybe-uninitialized>)
endif()

# porlu_apply_warnings(<target>...): the tree's warning set (and the sanitizers when on) for targets that
# do not take the program's Qt defines through porlu_options (build-time tools, tests).
function(porlu_apply_warnings)
  foreach(target ${ARGN})
    target_link_libraries(${target} PRIVATE porlu_warnings)
  endforeach()
endfunction()

add_library(porlu_options INTERFACE)
target_link_libraries(porlu_options INTERFACE porlu_warnings)
target_compile_definitions(porlu_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_FOREACH QT_NO_KEYWORDS)

# A clean build spends most of its time parsing the same Qt, QCoro and JSON headers for every source. In
# batches of eight (one generated source including eight of a library's) each batch parses them once,
# which takes the libraries' compile time to well under half. A batch is rebuilt when any of its sources
# changes, so a tree where one file is edited again and again may turn it off. Sources of a batch share
# one translation unit: helpers in unnamed namespaces need names of their own across the library.
option(PORLU_UNITY_BUILD "Compile each library's sources in batches of eight" ON)
function(porlu_batch_sources)
  foreach(target ${ARGN})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${PORLU_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
    if(PORLU_UNITY_BUILD)
      # GCC takes the sources a batch includes for headers, and a header's types may not hold a type of an
      # unnamed namespace; in a source of its own that is where they belong.
      target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
  endforeach()
endfunction()
