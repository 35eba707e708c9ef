# Checks that every multi-line text field of the program is the kit's guarded one
# (app/core/ui_kit/plain_text_editor.h), whose pastes of absent or empty clipboard data insert nothing.
#
#   cmake [-DSOURCE_DIR=<tree>] -P cmake/check_text_editors.cmake
#
# In every source under app/ but the kit's own plain_text_editor.{h,cpp}: no `new QPlainTextEdit` or
# `new QTextEdit`, none made by value, and no class deriving from either (a field class derives from
# core::PlainTextEditor). Line comments are not read. Each offence is printed as `file:line: <what> — <rule>`
# and the run fails.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}/app")
  message(FATAL_ERROR "text editor check: no app/ folder in ${SOURCE_DIR}")
endif()

set(kit_files "app/core/ui_kit/plain_text_editor.h" "app/core/ui_kit/plain_text_editor.cpp")

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/app/*.h"
     "${SOURCE_DIR}/app/*.hpp" "${SOURCE_DIR}/app/*.cpp" "${SOURCE_DIR}/app/*.cc" "${SOURCE_DIR}/app/*.inl")
list(SORT sources)

set(violations 0)
set(checked 0)

# report(<source> <content> <offset> <what> <rule>): prints the offence at the line holding <offset>.
function(report source content offset what rule)
  string(SUBSTRING "${content}" 0 ${offset} before)
  string(REGEX REPLACE "[^\n]" "" breaks "${before}")
  string(LENGTH "${breaks}" line)
  math(EXPR line "${line} + 1")
  message(NOTICE "${source}:${line}: ${what} — ${rule}")
endfunction()

# scan(<source> <content> <regex> <end> <required regex> <what> <rule>): every match of <regex> whose text up
# to the next <end> (";" for a statement, from the statement's start; "\n" for the rest of a line) does not
# match <required regex> is an offence. An empty <required regex> makes every match one.
function(scan source content pattern end required what rule)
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
    string(FIND "${tail}" "${end}" stop)
    if(stop LESS 0)
      set(statement "${tail}")
    else()
      string(SUBSTRING "${tail}" 0 ${stop} statement)
    endif()
    if(end STREQUAL ";")
      # From where the statement begins: after the last ";", "{" or "}" before the match.
      string(SUBSTRING "${content}" 0 ${at_total} before)
      if(before MATCHES "[;{}]([^;{}]*)$")
        set(statement "${CMAKE_MATCH_1}${statement}")
      else()
        set(statement "${before}${statement}")
      endif()
    endif()
    set(offending TRUE)
    if(NOT required STREQUAL "" AND statement MATCHES "${required}")
      set(offending FALSE)
    endif()
    if(offending)
      report("${source}" "${content}" ${at_total} "${what}" "${rule}")
      math(EXPR count "${count} + 1")
    endif()
    math(EXPR offset "${at_total} + ${matched_length}")
  endwhile()
  set(found ${count} PARENT_SCOPE)
endfunction()

foreach(source IN LISTS sources)
  if(source IN_LIST kit_files)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(READ "${SOURCE_DIR}/${source}" content)
  if(NOT content MATCHES "QPlainTextEdit|QTextEdit")
    continue()
  endif()
  string(REGEX REPLACE "//[^\n]*" "" content "${content}")
  # Brackets are masked: CMake reads them as list syntax.
  string(REPLACE "[" "<" content "${content}")
  string(REPLACE "]" ">" content "${content}")
  set(rule "a multi-line text field is a core::PlainTextEditor")
  foreach(editor QPlainTextEdit QTextEdit)
    scan("${source}" "${content}" "new[ \t\n]+${editor}[^A-Za-z0-9_]" "\n" "" "new ${editor}" "${rule}")
    math(EXPR violations "${violations} + ${found}")
    scan("${source}" "${content}" "make_(unique|shared)<${editor}>" "\n" "" "${editor} made by value" "${rule}")
    math(EXPR violations "${violations} + ${found}")
    scan("${source}" "${content}" "(^|[\n(,;{ \t])${editor}[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({;]" "\n" ""
         "${editor} by value" "${rule}")
    math(EXPR violations "${violations} + ${found}")
    scan("${source}" "${content}" "(public|protected|private)[ \t\n]+${editor}[^A-Za-z0-9_:]" "\n" ""
         "class derived from ${editor}" "a field class derives from core::PlainTextEditor")
    math(EXPR violations "${violations} + ${found}")
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "text editor check: ${violations} place(s) make a text field whose pastes are not guarded (${checked} files)")
endif()
message(STATUS "text editor check: ${checked} files, every multi-line text field guards its pastes")
