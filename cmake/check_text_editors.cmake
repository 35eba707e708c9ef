# Checks that every multi-line text field of the program is the kit's guarded one (app/core/ui_kit/plain_text_editor.h).
#
#   cmake [-DSOURCE_DIR=<tree>] -P cmake/check_text_editors.cmake
#
# The check's rules are rows of cmake/source_rules.cmake; cmake/check_sources.cmake reads them.
set(CHECK text_editors)
include("${CMAKE_CURRENT_LIST_DIR}/check_sources.cmake")
