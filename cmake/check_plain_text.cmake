# Checks that the program shows outside text as typed: no label of Qt's automatic or rich format and no
# tooltip that bypasses the kit's escaping (app/core/ui_kit/plain_text.h).
#
#   cmake [-DSOURCE_DIR=<tree>] -P cmake/check_plain_text.cmake
#
# Qt reads a QLabel left on Qt::AutoText, and every tooltip, as rich text when it looks like markup, and then
# loads the images it names. So, in every source under app/ but the kit's own plain_text.{h,cpp}:
# - a label is made by core::makeTextLabel or core::makePlainLabel, and a label class derives from
#   core::PlainLabel: no `new QLabel`, no QLabel by value, no class deriving from QLabel itself;
# - a tooltip (setToolTip, QToolTip::showText, the tooltip role of an item) is given core::plainToolTip(...)
#   within its statement;
# - a rich, automatic or Markdown text format is set only on a line that says it is "own markup".
# Line comments are not read (a "// own markup" marker excepted). Each offence is printed as `file:line: <what> — <rule>` and the run fails.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}/app")
  message(FATAL_ERROR "plain text check: no app/ folder in ${SOURCE_DIR}")
endif()

set(kit_files "app/core/ui_kit/plain_text.h" "app/core/ui_kit/plain_text.cpp")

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
  if(NOT content MATCHES "QLabel|ToolTip|Qt::RichText|Qt::AutoText|Qt::MarkdownText")
    continue()
  endif()
  # Comments say nothing to the check, but for the marker of the program's own markup.
  string(REGEX REPLACE "//[ \t]*own markup" "<own markup>" content "${content}")
  string(REGEX REPLACE "//[^\n]*" "" content "${content}")
  # Brackets are masked: CMake reads them as list syntax.
  string(REPLACE "[" "<" content "${content}")
  string(REPLACE "]" ">" content "${content}")
  set(kit_label_rule "labels are made by core::makeTextLabel or core::makePlainLabel")

  scan("${source}" "${content}" "new[ \t\n]+QLabel[^A-Za-z0-9_]" "\n" "" "new QLabel" "${kit_label_rule}")
  math(EXPR violations "${violations} + ${found}")
  scan("${source}" "${content}" "make_(unique|shared)<QLabel>" "\n" "" "QLabel made by value" "${kit_label_rule}")
  math(EXPR violations "${violations} + ${found}")
  scan("${source}" "${content}" "(^|[\n(,;{ \t])QLabel[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({;]" "\n" "" "QLabel by value"
       "${kit_label_rule}")
  math(EXPR violations "${violations} + ${found}")
  scan("${source}" "${content}" "(public|protected|private)[ \t\n]+QLabel[^A-Za-z0-9_:]" "\n" "" "class derived from QLabel"
       "a label class derives from core::PlainLabel")
  math(EXPR violations "${violations} + ${found}")

  set(tip_rule "a tooltip is given core::plainToolTip(...)")
  foreach(tip "setToolTip[ \t\n]*\\(" "QToolTip::showText[ \t\n]*\\(" "ToolTipRole")
    scan("${source}" "${content}" "${tip}" ";" "plainToolTip[ \t\n]*\\(" "tooltip" "${tip_rule}")
    math(EXPR violations "${violations} + ${found}")
  endforeach()

  scan("${source}" "${content}" "Qt::(RichText|AutoText|MarkdownText)" "\n" "own markup" "markup text format"
       "only a line that says it shows \"own markup\" sets one")
  math(EXPR violations "${violations} + ${found}")
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "plain text check: ${violations} place(s) may read outside text as markup (${checked} files)")
endif()
message(STATUS "plain text check: ${checked} files, every label and tooltip shows its text as typed")
