# The rules of the source checks (cmake/check_sources.cmake): what each check reads and what it refuses. Adding a
# rule is a row here and a fixture, tests/layers/source_rules_fixture/<rule>/, a small tree the rule refuses
# (the test source_rules_fixtures runs every row over its own fixture, and every check over clean/).
#
# source_check(<check> TITLE <words> FAILED <words> PASSED <words> [FOLDERS <folder>...] [SKIP <regex>]
#              [ONLY <regex>] [ANY <regex>] [MARK <words>] [BLOCK_COMMENTS])
#   the files are every source under the FOLDERS (app/ unless named) that matches ONLY and not SKIP (paths
#   relative to the tree); a file none of whose text matches ANY is not read further. Line comments are not read, but for a MARK; with
#   BLOCK_COMMENTS neither are block comments. The run ends in `<TITLE>: <FAILED>` and fails, or in
#   `<TITLE>: <PASSED>`, with @violations@, @checked@ (files) and @includes@ filled in.
# source_rule(<check> <rule> [KIND pattern|include_graph] PATTERN <regex> WHAT <words> RULE <words>
#             [SPAN line|statement|statement_line] [UNLESS <regex>])
#   every match of PATTERN is printed as `file:line: <WHAT> — <RULE>`, unless its span (line: the rest of its
#   line; statement: from the statement's start to its ";"; statement_line: that and the rest of the line)
#   matches UNLESS. A rule of KIND include_graph is the layer check's own reading (cmake/source_layers.cmake):
#   every include that crosses a layer is printed as `file:line: include "x" — <reason>`.

# The layers: config → api → l10n → core → features → program; a feature area includes no other area, and
# only app/program and an area's registration file use the service locator. The build passes the include
# directories the libraries export as INCLUDE_DIRS.
source_check(layers TITLE "layer check"
  FOLDERS config api app
  ONLY "^(config|api|app/l10n|app/core|app/features|app/program)/"
  ANY "#[ \t]*include"
  FAILED "@violations@ includes cross the layers (@checked@ files, @includes@ includes)"
  PASSED "@checked@ files, @includes@ includes, none crosses the layers")
source_rule(layers layer_includes KIND include_graph)

# Outside text shown as typed (app/core/ui_kit/plain_text.h). Qt reads a QLabel left on Qt::AutoText, and every
# tooltip, as rich text when it looks like markup, and then loads the images it names.
source_check(plain_text TITLE "plain text check"
  SKIP "^app/core/ui_kit/plain_text\\.(h|cpp)$"
  ANY "QLabel|ToolTip|Qt::RichText|Qt::AutoText|Qt::MarkdownText"
  MARK "own markup"
  FAILED "@violations@ place(s) may read outside text as markup (@checked@ files)"
  PASSED "@checked@ files, every label and tooltip shows its text as typed")
set(kit_label_rule "labels are made by core::makeTextLabel or core::makePlainLabel")
source_rule(plain_text new_label PATTERN "new[ \t\n]+QLabel[^A-Za-z0-9_]"
  WHAT "new QLabel" RULE "${kit_label_rule}")
source_rule(plain_text label_made_by_value PATTERN "make_(unique|shared)<QLabel>"
  WHAT "QLabel made by value" RULE "${kit_label_rule}")
source_rule(plain_text label_by_value PATTERN "(^|[\n(,;{ \t])QLabel[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({;]"
  WHAT "QLabel by value" RULE "${kit_label_rule}")
source_rule(plain_text label_class PATTERN "(public|protected|private)[ \t\n]+QLabel[^A-Za-z0-9_:]"
  WHAT "class derived from QLabel" RULE "a label class derives from core::PlainLabel")
set(tip_rule "a tooltip is given core::plainToolTip(...)")
source_rule(plain_text set_tooltip PATTERN "setToolTip[ \t\n]*\\(" SPAN statement UNLESS "plainToolTip[ \t\n]*\\("
  WHAT "tooltip" RULE "${tip_rule}")
source_rule(plain_text show_tooltip PATTERN "QToolTip::showText[ \t\n]*\\(" SPAN statement
  UNLESS "plainToolTip[ \t\n]*\\(" WHAT "tooltip" RULE "${tip_rule}")
source_rule(plain_text tooltip_role PATTERN "ToolTipRole" SPAN statement UNLESS "plainToolTip[ \t\n]*\\("
  WHAT "tooltip" RULE "${tip_rule}")
source_rule(plain_text markup_format PATTERN "Qt::(RichText|AutoText|MarkdownText)" UNLESS "own markup"
  WHAT "markup text format" RULE "only a line that says it shows \"own markup\" sets one")

# Multi-line text fields through the kit (app/core/ui_kit/plain_text_editor.h), whose pastes of absent or empty
# clipboard data insert nothing.
source_check(text_editors TITLE "text editor check"
  SKIP "^app/core/ui_kit/plain_text_editor\\.(h|cpp)$"
  ANY "QPlainTextEdit|QTextEdit"
  FAILED "@violations@ place(s) make a text field whose pastes are not guarded (@checked@ files)"
  PASSED "@checked@ files, every multi-line text field guards its pastes")
set(editor_rule "a multi-line text field is a core::PlainTextEditor")
foreach(editor QPlainTextEdit QTextEdit)
  string(TOLOWER "${editor}" name)
  source_rule(text_editors new_${name} PATTERN "new[ \t\n]+${editor}[^A-Za-z0-9_]"
    WHAT "new ${editor}" RULE "${editor_rule}")
  source_rule(text_editors ${name}_made_by_value PATTERN "make_(unique|shared)<${editor}>"
    WHAT "${editor} made by value" RULE "${editor_rule}")
  source_rule(text_editors ${name}_by_value PATTERN "(^|[\n(,;{ \t])${editor}[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({;]"
    WHAT "${editor} by value" RULE "${editor_rule}")
  source_rule(text_editors ${name}_class PATTERN "(public|protected|private)[ \t\n]+${editor}[^A-Za-z0-9_:]"
    WHAT "class derived from ${editor}" RULE "a field class derives from core::PlainTextEditor")
endforeach()

# Failures shown in words. A failure's own text is porlu::LogText, which only the logger takes; its two ways
# out, LogText::rawLogText() and a std::exception's what(), stand only where raw text is meant: the log sink and
# the sign-in monitors' records, the sign-in failures' own text forms, the readers that look for a status or
# the server's JSON body in it, the import templates' run log (which the template's author reads), the error
# reports that go into the log ring and the client's log upload, and the catalogue's generator. Elsewhere
# either may stand only in a statement that throws or builds an exception.
source_check(failure_words TITLE "failure words check"
  SKIP "^app/core/auth/auth_errors\\.cpp$|^app/core/auth/auth_monitoring\\.cpp$|^app/core/utils/api_error_parser\\.(h|cpp)$|^app/core/utils/logger_config\\.cpp$|^app/features/product_import/domain/(javascript_)?template_executor\\.cpp$|^app/core/error/|^app/l10n/gen/"
  ANY "rawLogText|what"
  BLOCK_COMMENTS
  FAILED "@violations@ place(s) may show a failure's own text (@checked@ files)"
  PASSED "@checked@ files, every failure is shown in words")
set(words_rule "a failure is shown in words (describe(fallback), describeFailure), its own text only logged")
set(words_allowed "(^|[^A-Za-z0-9_])throw[ \t\n(]|std::(runtime|logic)_error[ \t\n]*\\(")
source_rule(failure_words raw_log_text PATTERN "(\\.|->)rawLogText[ \t\n]*\\(" SPAN statement_line
  UNLESS "${words_allowed}" WHAT "log text made plain" RULE "${words_rule}")
source_rule(failure_words exception_what PATTERN "(\\.|->)what[ \t\n]*\\([ \t\n]*\\)" SPAN statement_line
  UNLESS "${words_allowed}" WHAT "exception's what()" RULE "${words_rule}")
