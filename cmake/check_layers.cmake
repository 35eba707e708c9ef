# Checks that every #include keeps to the layers: config → api → l10n → core → features → program.
#
#   cmake [-DSOURCE_DIR=<tree>] [-DINCLUDE_DIRS=<dir>|<dir>...] -P cmake/check_layers.cmake
#
# Every include that crosses a layer is printed as `file:line: include "x" — reason` and the run fails. The
# check is a row of cmake/source_rules.cmake; cmake/source_layers.cmake holds its rules.
set(CHECK layers)
include("${CMAKE_CURRENT_LIST_DIR}/check_sources.cmake")
