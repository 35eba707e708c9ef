#pragma once

#include "features/product_import/domain/converters/product_converter_base.h"

#include <QList>
#include <QString>

#include <memory>

namespace porlu::features::product_import {

// The process-wide table of built-in converters, in registration order. Used from the UI thread only.
class ConverterRegistry
{
public:
    // Registers the built-in converter once a process.
    static void initialize();
    // Replaces a converter of the same id, keeping its place.
    static void registerConverter(std::shared_ptr<const ProductConverterBase> converter);
    static std::shared_ptr<const ProductConverterBase> getConverter(const QString &id);
    static QList<std::shared_ptr<const ProductConverterBase>> getAllConverters();
};

} // namespace porlu::features::product_import
