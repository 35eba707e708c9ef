#pragma once

#include "porlu/api/json_fwd.h"

#include <QString>

namespace porlu::features::product_import {

// The template's name and description live in its own text, in header comment lines that the executor
// reads too. Lines are split at "\n" only; the first matching line from the top wins, trimmed at both ends.
QString parseTemplateName(const QString &code);
QString parseTemplateDescription(const QString &code);

// Writes `name` into the first name line, keeping its indentation and dropping what followed the old name;
// a text without a name line gets one as its new first line.
QString updateTemplateNameInCode(const QString &code, const QString &name);

// "<name>.krel", or "untitled.krel" without a name.
QString templateFileName(const QString &name);
// What the file-name field shows: the name, or "untitled".
QString templateFileNameFieldText(const QString &name);

// What the status bar counts: lines split at "\n" (an empty text has one), the length of the last one (not
// the cursor's column) and the characters of the whole text.
struct TemplateCodeStats {
    int lines = 1;
    int column = 0;
    int characters = 0;
};
TemplateCodeStats templateCodeStats(const QString &code);

// The sample product entry the editor's test run converts.
api::Json createSampleTestData();

} // namespace porlu::features::product_import
