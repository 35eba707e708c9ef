# Checks that the program shows outside text as typed: no label of Qt's automatic or rich format and no tooltip that bypasses the kit's escaping (app/core/ui_kit/plain_text.h).
#
#   cmake [-DSOURCE_DIR=<tree>] -P cmake/check_plain_text.cmake
#
# The check's rules are rows of cmake/source_rules.cmake; cmake/check_sources.cmake reads them.
set(CHECK plain_text)
include("${CMAKE_CURRENT_LIST_DIR}/check_sources.cmake")
