#pragma once

#include "features/product_import/domain/converters/product_converter_base.h"

namespace porlu::features::product_import {

// The built-in converter of the retailer Costco's product data. Fills what the entry does not say with shop
// defaults chosen by the category its words suggest; fails only on an image object with a "format" that is
// not a text.
class CostcoProductConverter final : public ProductConverterBase
{
public:
    // `webUrl`: the retailer's web address that relative links resolve against; empty reads the setting.
    explicit CostcoProductConverter(QString webUrl = {});

    QString id() const override { return QStringLiteral("costco"); }
    QString name() const override { return QStringLiteral("Costco"); }
    api::ProductCreateParam convert(const api::Json &entry, const api::Json &parameters,
                                    QStringList *log) const override;

private:
    QString webUrl() const;

    QString m_webUrl;
};

} // namespace porlu::features::product_import
