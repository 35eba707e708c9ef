/*
 * Keeps one process-wide list of product converters and finds them by id. Both lookups run
 * initialize() first, so a caller gets the built-in converter without any set-up call. The list
 * and its initialized flag sit together in one function-local static, which is created at first
 * use and shared by all the static methods.
 */
#include "features/product_import/domain/converters/converter_registry.h"

#include "features/product_import/domain/converters/costco_product_converter.h"

#include "core/utils/logger_config.h"

namespace porlu::features::product_import {

namespace {

struct RegistryTable {
    QList<std::shared_ptr<const ProductConverterBase>> converters;
    bool initialized = false;
};

RegistryTable &registryTable()
{
    static RegistryTable table;
    return table;
}

core::Logger &registryLog()
{
    static core::Logger &logger = core::LoggerConfig::getLogger(QStringLiteral("ConverterRegistry"));
    return logger;
}

} // namespace

void ConverterRegistry::initialize()
{
    RegistryTable &table = registryTable();
    if (table.initialized)
        return;
    // Set first: registering does not initialise again.
    table.initialized = true;
    registerConverter(std::make_shared<CostcoProductConverter>());
    registryLog().info(QStringLiteral("转换器注册表已初始化，已注册 %1 个转换器").arg(table.converters.size()));
}

void ConverterRegistry::registerConverter(std::shared_ptr<const ProductConverterBase> converter)
{
    if (!converter)
        return;
    RegistryTable &table = registryTable();
    // Read before the move below, which leaves `converter` null while the log line still needs
    // both texts.
    const QString id = converter->id();
    const QString name = converter->name();
    bool replaced = false;
    for (auto &existing : table.converters) {
        if (existing->id() == id) {
            // Assigned in place so that the order getAllConverters() reports does not change when
            // an id is registered again.
            existing = converter;
            replaced = true;
        }
    }
    if (!replaced)
        table.converters.append(std::move(converter));
    registryLog().info(QStringLiteral("已注册转换器: %1 (%2)").arg(id, name));
}

std::shared_ptr<const ProductConverterBase> ConverterRegistry::getConverter(const QString &id)
{
    initialize();
    for (const auto &converter : registryTable().converters) {
        if (converter->id() == id)
            return converter;
    }
    return nullptr;
}

QList<std::shared_ptr<const ProductConverterBase>> ConverterRegistry::getAllConverters()
{
    initialize();
    // The list is returned by value, so a later registration does not change what the caller
    // holds.
    return registryTable().converters;
}

} // namespace porlu::features::product_import
