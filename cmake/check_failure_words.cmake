# Checks that a failure reaches the user in words. A failure's own text (an exception's text form, a server's
# raw body) is porlu::LogText, which the logger takes and no QString, label or toast can be made of; the
# compiler keeps that. Two ways out are left, and this check keeps them where raw text is meant:
#
#   LogText::rawLogText()    the one marked call that gives the text back
#   <exception>.what()       a std::exception's own text (porlu::logTextOf(e) makes it LogText)
#
#   cmake [-DSOURCE_DIR=<tree>] -P cmake/check_failure_words.cmake
#
# Every source under app/ is read, whatever its folder. Only the files in raw_text_places and raw_text_folders
# (the log sinks and the error reports, the sign-in failures' text forms, the readers that look for a code in a
# failure's text, the import templates' run log, the catalogue's generator) may use either; elsewhere either
# may stand only in a statement that throws or builds an exception (its text becomes another exception's). A
# log call on the same line or a comment excuses nothing; comments are not read. Each offence is printed as
# `file:line: <what> — <rule>` and the run fails.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}/app")
  message(FATAL_ERROR "failure words check: no app/ folder in ${SOURCE_DIR}")
endif()

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/app/*.h"
     "${SOURCE_DIR}/app/*.hpp" "${SOURCE_DIR}/app/*.cpp" "${SOURCE_DIR}/app/*.cc" "${SOURCE_DIR}/app/*.inl")
list(SORT sources)

set(violations 0)
set(checked 0)
set(rule "a failure is shown in words (describe(fallback), describeFailure), its own text only logged")
# The files where raw text is meant: the log sink and the sign-in monitors' records, the sign-in failures' own
# text forms, the readers that look for a status or the server's JSON body in it, and the import templates'
# run log, which the template's author reads to mend the template.
set(raw_text_places
    app/core/auth/auth_errors.cpp
    app/core/auth/auth_monitoring.cpp
    app/core/utils/api_error_parser.h
    app/core/utils/api_error_parser.cpp
    app/core/utils/logger_config.cpp
    app/features/product_import/domain/javascript_template_executor.cpp
    app/features/product_import/domain/template_executor.cpp)
# The error reports that go into the log ring and the client's log upload (and the authorization funnel, which
# reads a status in the text); the catalogue's generator, a developer's tool.
set(raw_text_folders "^app/core/error/|^app/l10n/gen/")
# A statement that throws or builds an exception's own text.
set(allowed "(^|[^A-Za-z0-9_])throw[ \t\n(]|std::(runtime|logic)_error[ \t\n]*\\(")

function(report source content offset what)
  string(SUBSTRING "${content}" 0 ${offset} before)
  string(REGEX REPLACE "[^\n]" "" breaks "${before}")
  string(LENGTH "${breaks}" line)
  math(EXPR line "${line} + 1")
  message(NOTICE "${source}:${line}: ${what} — ${rule}")
endfunction()

# scan(<source> <content> <regex> <what> <exempt>): every match is an offence, unless `exempt` and its statement
# (from after the last ";", "{" or "}" before it to the next ";", and the rest of that line) matches ${allowed}.
function(scan source content pattern what exempt)
  set(count 0)
  set(offset 0)
  string(LENGTH "${content}" length)
  while(offset LESS length)
    string(SUBSTRING "${content}" ${offset} -1 rest)
    if(NOT rest MATCHES "${pattern}")
      break()
    endif()
    set(matched "${CMAKE_MATCH_0}")
    string(FIND "${rest}" "${matched}" at)
    math(EXPR at_total "${offset} + ${at}")
    string(LENGTH "${matched}" matched_length)
    string(SUBSTRING "${rest}" ${at} -1 tail)
    # To the statement's end, then to the end of its line.
    if(tail MATCHES "^([^;]*;[^\n]*)")
      set(statement "${CMAKE_MATCH_1}")
    else()
      set(statement "${tail}")
    endif()
    string(SUBSTRING "${content}" 0 ${at_total} before)
    if(before MATCHES "[;{}]([^;{}]*)$")
      set(statement "${CMAKE_MATCH_1}${statement}")
    else()
      set(statement "${before}${statement}")
    endif()
    if(NOT exempt OR NOT statement MATCHES "${allowed}")
      report("${source}" "${content}" ${at_total} "${what}")
      math(EXPR count "${count} + 1")
    endif()
    math(EXPR offset "${at_total} + ${matched_length}")
  endwhile()
  set(found ${count} PARENT_SCOPE)
endfunction()

foreach(source IN LISTS sources)
  list(FIND raw_text_places "${source}" place)
  if(place GREATER -1 OR source MATCHES "${raw_text_folders}")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(READ "${SOURCE_DIR}/${source}" content)
  if(NOT content MATCHES "rawLogText|what")
    continue()
  endif()
  # Comments are not read: line comments, then block comments (whose lines are kept for the line numbers).
  string(REGEX REPLACE "//[^\n]*" "" content "${content}")
  string(REGEX MATCHALL "/\\*([^*]|\\*+[^*/])*\\*+/" blocks "${content}")
  foreach(block IN LISTS blocks)
    string(REGEX REPLACE "[^\n]" " " blank "${block}")
    string(REPLACE "${block}" "${blank}" content "${content}")
  endforeach()
  # Brackets are masked: CMake reads them as list syntax.
  string(REPLACE "[" "<" content "${content}")
  string(REPLACE "]" ">" content "${content}")

  scan("${source}" "${content}" "(\\.|->)rawLogText[ \t\n]*\\(" "log text made plain" TRUE)
  math(EXPR violations "${violations} + ${found}")
  scan("${source}" "${content}" "(\\.|->)what[ \t\n]*\\([ \t\n]*\\)" "exception's what()" TRUE)
  math(EXPR violations "${violations} + ${found}")
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "failure words check: ${violations} place(s) may show a failure's own text (${checked} files)")
endif()
message(STATUS "failure words check: ${checked} files, every failure is shown in words")
