#pragma once

#include "features/product_import/domain/import_helpers.h"
#include "features/product_import/domain/template.h"
#include "features/product_import/services/batch_import.h"

#include <QCoroTask>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::product_import {

// A file the seller picked: its name and its path (empty when the platform gave none).
struct PickedProductFile {
    QString name;
    QString path;
};

// The platform's file dialog for one product file; tests put a twin in its place.
class IProductFilePicker
{
public:
    virtual ~IProductFilePicker() = default;
    // None when the seller cancels.
    virtual QCoro::Task<std::optional<PickedProductFile>> pickJsonFile(QWidget *context) = 0;
};

class DesktopProductFilePicker final : public IProductFilePicker
{
public:
    QCoro::Task<std::optional<PickedProductFile>> pickJsonFile(QWidget *context) override;
};

// What a picked and converted file gave the workbench.
struct PcFileLoadResult {
    QString fileName;
    QList<api::ProductCreateParam> products;
    QString sourceCurrency;
    OriginalPrices originalPrices;
    QStringList logs;
    // Entries left out of `products` because their source price cannot be read, each with why, in file order.
    QList<FailedProduct> leftOut;
};

// The identity of the built-in converter on the workbench.
inline const QString kBuiltInConverterId = QStringLiteral("costco");

// Asks for a file and converts it with the built-in converter or the selected template, at rate 1 and no
// margin. The file is read and decoded by a worker thread, so a large file does not hold up the window.
// An entry whose source price is of the wrong type is left out with its reason; when no entry is left the
// load fails with the first reason. None when the seller cancelled; a failure raises.
QCoro::Task<std::optional<PcFileLoadResult>> pickAndParseJsonFile(IProductFilePicker *picker, QWidget *context,
                                                                  QString sourceCurrency,
                                                                  l10n::AppLocalizations catalogue,
                                                                  std::optional<Template> selectedTemplate,
                                                                  QString selectedConverter);

// Whether a template's "// config:" header or its parameters turn its log on.
bool templateLoggingEnabled(const Template &value);

} // namespace porlu::features::product_import
