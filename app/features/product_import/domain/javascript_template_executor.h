#pragma once

#include "porlu/api/json_fwd.h"
#include "porlu/api/model/product_create_param.h"

#include <QCoroTask>

#include <QString>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::product_import {

class JsEngine;

// Runs a template's JavaScript `convert(sourceData, params)` on one entry in the sandboxed engine and reads
// the object it returns into a creation record. The seller's function is evaluated once per distinct
// function text (a hash guard); globals stay in the runtime for later entries.
class JavaScriptTemplateExecutor
{
public:
    // UTF-16 code units of the function text, appended code included.
    static constexpr qsizetype kMaxFunctionChars = 102400;
    static constexpr qsizetype kResultPreviewChars = 200;

    static QCoro::Task<api::ProductCreateParam> execute(QString code, api::Json entry, api::Json parameters,
                                                        l10n::AppLocalizations catalogue);

    // The declaration of `convert` up to its matching brace (counted without regard to strings and
    // comments) and, after a blank line, the code after it; code before it is dropped. Without a
    // declaration, the whole code trimmed.
    static QString extractConvertFunction(const QString &code);
    // The helpers, the category names, the guarded function and the call, as one script.
    static QString buildExecutionCode(const QString &functionText, const api::Json &entry, const api::Json &parameters);
    // Raises a type ImportError for a text field of another type.
    static api::ProductCreateParam createProductCreateParam(const api::Json &result);
    static QString truncateResult(const QString &text);

    // The engine the executor runs in: the program's shared one.
    static JsEngine &engine();
};

} // namespace porlu::features::product_import
