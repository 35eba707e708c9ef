# Checks that a failure reaches the user in words: its own text (rawLogText(), what()) only where raw text is meant.
#
#   cmake [-DSOURCE_DIR=<tree>] -P cmake/check_failure_words.cmake
#
# The check's rules are rows of cmake/source_rules.cmake; cmake/check_sources.cmake reads them.
set(CHECK failure_words)
include("${CMAKE_CURRENT_LIST_DIR}/check_sources.cmake")
