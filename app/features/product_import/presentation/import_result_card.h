#pragma once

#include "features/product_import/services/batch_import.h"

#include "core/ui_kit/frontstage_card.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::features::product_import {

// A label at the left and its value in bold at the right, in one colour.
class ImportStatRow : public QWidget
{
    Q_OBJECT

public:
    ImportStatRow(const QString &label, const QString &value, QColor colour, QWidget *parent = nullptr);
};

// The outcome of an import: the counts, and the products that were not created with their reasons. A
// close action adds a close button.
class ImportResultCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    ImportResultCard(const ProductImportResult &result, std::function<void()> onClose = {}, QWidget *parent = nullptr);

    bool isSuccess() const { return m_success; }

private:
    bool m_success;
};

} // namespace porlu::features::product_import
