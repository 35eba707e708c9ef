#pragma once

#include "features/product_import/domain/template.h"

#include <QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace porlu::core {
class IKeyValueStore;
}

namespace porlu::features::product_import {

// The seller's templates in the device's preference store, one entry per template under "template_" and
// its id, holding its JSON form as text. Holds no state of its own; the store must outlive it.
class TemplateStorage
{
public:
    static inline const QString kKeyPrefix = QStringLiteral("template_");

    explicit TemplateStorage(core::IKeyValueStore &store);

    // Newest `updatedAt` first; an entry that cannot be read is left out. Never fails.
    QCoro::Task<QList<Template>> loadAllTemplates() const;
    // None when there is no such entry or it cannot be read.
    QCoro::Task<std::optional<Template>> loadTemplate(QString id) const;
    // Replaces a template of the same id; fails when the store does not keep it.
    QCoro::Task<> saveTemplate(Template value) const;
    // Nothing happens for an id without an entry; fails when the store does not keep the removal.
    QCoro::Task<> deleteTemplate(QString id) const;
    // The stored text of the template; fails with "Template does not exist: " and the id.
    QCoro::Task<QString> exportTemplate(QString id) const;

private:
    std::optional<Template> readTemplate(const QString &key) const;

    core::IKeyValueStore &m_store;
};

// The example template that ships with the program, read from the application's assets once a process.
class ExampleTemplates
{
public:
    static inline const QString kCostcoTemplateAsset = QStringLiteral("assets/templates/costco_template.js");
    // The id the pages give the unsaved example template.
    static inline const QString kCostcoTemplateId = QStringLiteral("costco-default");

    static QCoro::Task<QString> costcoTemplate();

    // How many times an asset was read from the bundle (tests).
    static int assetReads();
};

} // namespace porlu::features::product_import
