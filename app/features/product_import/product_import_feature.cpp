#include "features/product_import/product_import_feature.h"

#include "features/product_import/domain/converters/converter_registry.h"

namespace porlu::features::product_import {

void registerProductImport(core::ServiceLocator &, core::PageRegistry &)
{
    // The engine needs no service of its own: pages build TemplateStorage over the preference store and
    // run TemplateExecutor, whose JavaScript runtime starts on first use.
    ConverterRegistry::initialize();
}

} // namespace porlu::features::product_import
