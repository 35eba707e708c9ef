#pragma once

#include "features/product_import/domain/template.h"

#include "porlu/api/json_fwd.h"
#include "porlu/api/model/product_create_param.h"

#include <QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::product_import {

// What a template's header lines say: the built-in converter ("costco" when no line names one) and the
// settings handed to it.
struct TemplateHeader {
    QString converter = QStringLiteral("costco");
    std::optional<api::Json> config;
};

// A run's log lines, shared between the run and the page that shows them.
using ImportLog = std::shared_ptr<QStringList>;

// Turns a product file's text into creation records with one template: entry by entry through the built-in
// converter its header names or its own JavaScript `convert` function. A failed entry is counted and
// skipped; a run that converts nothing fails.
class TemplateExecutor
{
public:
    // `parameters` (an object, or null) go over the template's own. The catalogue is copied: a change of
    // language during the run does not pull it away. `logMessages` receives the progress
    // lines while the parameters turn "enableLogging" on, and the failure line of a failed run.
    static QCoro::Task<QList<api::ProductCreateParam>> execute(Template value, QString fileText, api::Json parameters,
                                                               l10n::AppLocalizations catalogue,
                                                               ImportLog logMessages = nullptr);

    // The same over a file decoded already (by a worker, for a large file): its entries in file order.
    // `sourcePositions`, when given, receives each record's entry position (failed entries have no record);
    // it must outlive the run.
    static QCoro::Task<QList<api::ProductCreateParam>> executeEntries(Template value, QList<api::Json> entries,
                                                                      api::Json parameters,
                                                                      l10n::AppLocalizations catalogue,
                                                                      ImportLog logMessages = nullptr,
                                                                      QList<int> *sourcePositions = nullptr);
    // Where the template's parameters say the file keeps its products ("products" unless they name another
    // path); raises a type error for a path that is not text.
    static QString productsArrayPathOf(const Template &value);

    // The editor's check of a template's text.
    static bool validateSyntax(const QString &code);

    static TemplateHeader parseTemplateCode(const QString &code);
    // Whether the code declares `function convert(...) {`, which selects the JavaScript path.
    static bool hasConvertFunction(const QString &code);
};

} // namespace porlu::features::product_import
