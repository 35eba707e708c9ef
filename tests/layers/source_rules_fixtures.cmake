# Every rule of the source checks' table (cmake/source_rules.cmake) over its own fixture,
# source_rules_fixture/<rule>/: the check with that rule alone fails on it and prints exactly the offences of
# its expected.txt. A rule without a fixture, or a fixture without a rule, fails the test; every check passes
# over clean/, which holds the near misses of every rule.
#
#   cmake -DCHECKER=<cmake/check_sources.cmake> -P tests/layers/source_rules_fixtures.cmake
cmake_minimum_required(VERSION 3.25)

set(fixtures "${CMAKE_CURRENT_LIST_DIR}/source_rules_fixture")
set(failures 0)

function(fail words)
  message(NOTICE "FAIL ${words}")
  math(EXPR n "${failures} + 1")
  set(failures ${n} PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" -DLIST=ON -P "${CHECKER}" RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE table)
if(NOT code EQUAL 0 OR table STREQUAL "")
  message(FATAL_ERROR "source rules: the checker lists no table (${code}): ${out}${table}")
endif()
string(REGEX REPLACE "\n$" "" table "${table}")
string(REPLACE "\n" ";" table "${table}")

set(checks "")
set(named "")
foreach(row IN LISTS table)
  string(REPLACE " " ";" row "${row}")
  list(GET row 0 check)
  list(GET row 1 rule)
  list(APPEND checks ${check})
  list(APPEND named ${rule})
  set(dir "${fixtures}/${rule}")
  if(NOT EXISTS "${dir}/expected.txt")
    fail("${check} ${rule}: no fixture ${dir}/expected.txt")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DCHECK=${check} -DRULES=${rule} "-DSOURCE_DIR=${dir}" -P "${CHECKER}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # The offences, one `file:line: ` line each.
  string(REGEX MATCHALL "[^\n]+:[0-9]+: [^\n]*\n" printed "${err}")
  string(REPLACE ";" "" printed "${printed}")
  file(READ "${dir}/expected.txt" expected)
  if(code EQUAL 0)
    fail("${check} ${rule}: its fixture passes")
  elseif(NOT printed STREQUAL expected)
    fail("${check} ${rule}: printed\n${printed}expected\n${expected}")
  else()
    message(STATUS "${check} ${rule}: fails its fixture (${code})")
  endif()
endforeach()

file(GLOB dirs LIST_DIRECTORIES true RELATIVE "${fixtures}" "${fixtures}/*")
foreach(dir IN LISTS dirs)
  if(NOT dir STREQUAL "clean" AND NOT dir IN_LIST named)
    fail("fixture ${dir}: no rule of that name")
  endif()
endforeach()

list(REMOVE_DUPLICATES checks)
foreach(check IN LISTS checks)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DCHECK=${check} "-DSOURCE_DIR=${fixtures}/clean" -P "${CHECKER}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    fail("${check}: the clean fixture fails\n${out}${err}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "source rules: ${failures} failure(s)")
endif()
list(LENGTH table rows)
message(STATUS "source rules: ${rows} rule(s), each fails its fixture; the clean fixture passes every check")
