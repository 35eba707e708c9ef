# Checks that a failure reaches the user in words: no presentation code hands an exception's own text (its
# what(), its raw description, a caught exception's message) to a toast, a panel, a dialog, a label or a
# tooltip. The words come from core::describeFailure or Outcome::describe(fallback)
# (app/core/async/failure_words.h, attempt.h).
#
#   cmake [-DSOURCE_DIR=<tree>] -P cmake/check_failure_words.cmake
#
# Presentation code is every source under app/features/ but an area's domain/, data/ and services/ folders,
# and the kit (app/core/ui_kit, app/core/widgets) and every presentation/ folder under app/core. In it, each
# use of `describeForLog(`, `describeFailureForLog(`, `what()`, `textForm()` or of `<e>.message()` for a
# caught exception `e` stands in a statement that logs it (a logger's warning/severe/info/fine..., qDebug
# and its kin) or throws, or on a line of its own statement that says the text is "not shown" (read for a code).
# Line comments are not read (the "// not shown" marker excepted). Each offence is printed as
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
# A statement that logs or throws; a line marked "not shown".
set(allowed
    "(\\.|->)(warning|severe|info|fine|finer|finest|shout|config)[ \t\n]*\\(|qC?(Debug|Info|Warning|Critical)[ \t\n]*\\(|[oO]nLog[ \t\n]*\\(|(^|[^A-Za-z0-9_])throw[ \t\n(]")

function(report source content offset what)
  string(SUBSTRING "${content}" 0 ${offset} before)
  string(REGEX REPLACE "[^\n]" "" breaks "${before}")
  string(LENGTH "${breaks}" line)
  math(EXPR line "${line} + 1")
  message(NOTICE "${source}:${line}: ${what} — ${rule}")
endfunction()

# scan(<source> <content> <regex> <what>): every match whose statement (from after the last ";", "{" or "}"
# before it to the next ";", and the rest of that line) does not match ${allowed} is an offence.
function(scan source content pattern what)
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
    # The marker counts on the lines of the match, from its line's start to the end of the statement's line.
    string(REGEX MATCH "[^\n]*$" own_line "${before}")
    if(tail MATCHES "^([^;]*;[^\n]*)")
      set(own_line "${own_line}${CMAKE_MATCH_1}")
    endif()
    string(REPLACE "<not shown>" "" statement "${statement}")
    if(NOT statement MATCHES "${allowed}" AND NOT own_line MATCHES "<not shown>")
      report("${source}" "${content}" ${at_total} "${what}")
      math(EXPR count "${count} + 1")
    endif()
    math(EXPR offset "${at_total} + ${matched_length}")
  endwhile()
  set(found ${count} PARENT_SCOPE)
endfunction()

foreach(source IN LISTS sources)
  set(presentation FALSE)
  if(source MATCHES "^app/features/" AND NOT source MATCHES "/(domain|data|services)/")
    set(presentation TRUE)
  elseif(source MATCHES "^app/core/(ui_kit|widgets)/" OR source MATCHES "^app/core/.*/presentation/")
    set(presentation TRUE)
  endif()
  if(NOT presentation)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(READ "${SOURCE_DIR}/${source}" content)
  if(NOT content MATCHES "ForLog|what|textForm|message")
    continue()
  endif()
  string(REGEX REPLACE "//[ \t]*not shown[^\n]*" "<not shown>" content "${content}")
  string(REGEX REPLACE "//[^\n]*" "" content "${content}")
  # Brackets are masked: CMake reads them as list syntax.
  string(REPLACE "[" "<" content "${content}")
  string(REPLACE "]" ">" content "${content}")

  scan("${source}" "${content}" "describeForLog[ \t\n]*\\(" "raw description")
  math(EXPR violations "${violations} + ${found}")
  scan("${source}" "${content}" "describeFailureForLog[ \t\n]*\\(" "raw description")
  math(EXPR violations "${violations} + ${found}")
  scan("${source}" "${content}" "(\\.|->)what[ \t\n]*\\([ \t\n]*\\)" "exception's what()")
  math(EXPR violations "${violations} + ${found}")
  scan("${source}" "${content}" "(\\.|->)textForm[ \t\n]*\\([ \t\n]*\\)" "exception's text form")
  math(EXPR violations "${violations} + ${found}")
  # The names caught exceptions go by in this file, and their message().
  # (the failures whose message() is program text: the REST client's, a parser's, a programming error's)
  string(REGEX MATCHALL
         "catch[ \t\n]*\\([^()]*(ApiException|FormatException|[A-Za-z]*Error)[ \t\n]*&[ \t\n]*[A-Za-z_][A-Za-z0-9_]*[ \t\n]*\\)"
         catches "${content}")
  set(names "")
  foreach(c IN LISTS catches)
    # (the name's match last: a later MATCHES would clear it)
    if(NOT c MATCHES "ImportError" AND c MATCHES "&[ \t\n]*([A-Za-z_][A-Za-z0-9_]*)[ \t\n]*\\)$")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  foreach(name IN LISTS names)
    scan("${source}" "${content}" "(^|[^A-Za-z0-9_])${name}(\\.|->)message[ \t\n]*\\([ \t\n]*\\)"
         "caught exception's message")
    math(EXPR violations "${violations} + ${found}")
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "failure words check: ${violations} place(s) may show a failure's own text (${checked} files)")
endif()
message(STATUS "failure words check: ${checked} files, every failure is shown in words")
